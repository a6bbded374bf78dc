// SPDX-License-Identifier: MIT
#include "private/RecordSort.h"

#include "private/LineSort.h"
#include <qvcombobox/Exception.h>

namespace qv {

ListsRecords SortRecords(const TLines& entries, const TLines& values,
                         std::vector<uint32_t>* order) {
    const size_t n = entries.size();
    ListsRecords sorted;
    OutOfMemoryAsInsertLineError([&] {
        // Each record is ordered by its paired line, composed when its key is made.
        std::vector<uint32_t> indices = SortedOrder(Collator(), n, [&](size_t i, String& scratch) {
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
