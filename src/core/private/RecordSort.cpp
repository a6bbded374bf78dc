// SPDX-License-Identifier: MIT
#include "private/RecordSort.h"

#include "private/LineSort.h"
#include <qvcombobox/Exception.h>

namespace qv {

namespace {

// A record's paired line, which it is ordered by: the lists file's own line
// where it still lies in place, else composed in `scratch`.
std::string_view PairedLine(std::string_view entry, std::string_view value, String& scratch) {
    if (const std::string_view inPlace = PairedLineInPlace(entry, value); !inPlace.empty())
        return inPlace;
    scratch.assign(entry);
    scratch += Separator;
    scratch += value;
    return scratch;
}

// Records are counted in steps of this many, by the index of one of them: the
// threads that read them in slices share no counter line by line.
constexpr size_t CountedRecords = 1 << 14;

} // namespace

ListsRecords SortRecords(const LineList& entries, const LineList& values,
                         std::vector<uint32_t>* order, WorkProgress* progress) {
    const size_t n = entries.Count();
    if (progress)
        progress->Begin(n);
    ListsRecords sorted;
    OutOfMemoryAsInsertLineError([&] {
        std::vector<uint32_t> indices = SortedOrder(Collator(), n, [&](size_t i, String& scratch) {
            if (progress && i % CountedRecords == 0)
                progress->Advance(CountedRecords);
            return PairedLine(entries[i], i < values.Count() ? values[i] : std::string_view(),
                              scratch);
        });
        sorted.entries = LineList::Select32(entries, indices);
        for (size_t i = n; i < values.Count(); ++i)
            indices.push_back(uint32_t(i)); // values beyond the last entry stay after the records
        sorted.values = LineList::Select32(values, indices);
        if (order) {
            indices.resize(n);
            *order = std::move(indices);
        }
    });
    return sorted;
}

} // namespace qv
