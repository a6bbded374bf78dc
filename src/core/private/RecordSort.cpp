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

ListsRecords SortRecords(const LineList& entries, const LineList& values, SharedOrder* order,
                         WorkProgress* progress) {
    const size_t n = entries.Count();
    if (progress)
        progress->Begin(n);
    ListsRecords sorted;
    OutOfMemoryAsInsertLineError([&] {
        auto indices = std::make_shared<std::vector<uint32_t>>(
            SortedOrder(Collator(), n, [&](size_t i, String& scratch) {
                if (progress && i % CountedRecords == 0)
                    progress->Advance(CountedRecords);
                return PairedLine(entries[i], i < values.Count() ? values[i] : std::string_view(),
                                  scratch);
            }));
        for (size_t i = n; i < values.Count(); ++i)
            indices->push_back(uint32_t(i)); // values beyond the last entry stay after the records
        // Both lists read through the one order, which costs 4 bytes a record
        // where lines of their own would cost 16: the lists before the sort
        // are still held (the window shows them meanwhile), and stay the
        // places read through.
        sorted.values = LineList::SelectShared(values, indices);
        if (values.Count() > n) {
            indices = std::make_shared<std::vector<uint32_t>>(indices->begin(),
                                                              indices->begin() + ptrdiff_t(n));
        }
        sorted.entries = LineList::SelectShared(entries, indices);
        if (order)
            *order = std::move(indices);
    });
    return sorted;
}

} // namespace qv
