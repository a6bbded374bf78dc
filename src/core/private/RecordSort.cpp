// SPDX-License-Identifier: MIT
#include "private/RecordSort.h"

#include "private/LineComparison.h"
#include <qvcombobox/Exception.h>

namespace qv {

namespace {
// Records are counted in steps of this many, by the index of one of them: the
// threads that read them in slices share no counter line by line.
constexpr size_t CountedRecords = 1 << 14;
} // namespace

ListsRecords SortRecords(const TLines& entries, const TLines& values, std::vector<uint32_t>* order,
                         TWorkProgress* progress) {
    const size_t n = entries.size();
    if (progress)
        progress->Begin(n);
    ListsRecords sorted;
    OutOfMemoryAsInsertLineError([&] {
        // Each record is ordered by its paired line, composed when its key is made.
        std::vector<uint32_t> indices =
            TLineComparison().SortedOrder(n, [&](size_t i, String& scratch) {
                if (progress && i % CountedRecords == 0)
                    progress->Advance(CountedRecords);
                scratch.assign(entries[i]);
                scratch += ';';
                if (i < values.size())
                    scratch += values[i];
                return std::string_view(scratch);
            });
        sorted.entries = TLines::Select32(entries, indices);
        for (size_t i = n; i < values.size(); ++i)
            indices.push_back(uint32_t(i)); // values beyond the last entry stay after the records
        sorted.values = TLines::Select32(values, indices);
        if (order) {
            indices.resize(n);
            *order = std::move(indices);
        }
    });
    return sorted;
}

} // namespace qv
