// SPDX-License-Identifier: MIT
#include "private/LineSort.h"

#include "private/KeySort.h"
#include "private/RunMerge.h"

namespace qv {

// Input wholly in runs is merged. When the runs found reach half-way, the rest
// is sorted by its keys and merged in; any other input is sorted by its keys.
std::vector<uint32_t> SortedOrder(const Collator& collator, size_t count,
                                  const LineTextOf& textOf) {
    RunMerge merge(collator, textOf);
    const RunMerge::Runs found = merge.Find(count);
    if (found.end == count)
        return merge.Merged(found.runs);
    if (found.end < count / 2)
        return KeySortedOrder(collator, count, textOf);
    const size_t offset = found.end;
    std::vector<uint32_t> rest =
        KeySortedOrder(collator, count - offset,
                       [&](size_t i, String& scratch) { return textOf(i + offset, scratch); });
    for (uint32_t& line : rest)
        line += uint32_t(offset);
    return merge.Merged(merge.Merged(found.runs), rest);
}

std::vector<uint32_t> SortedOrder(const Collator& collator, const LineList& lines) {
    return SortedOrder(collator, lines.Count(), [&](size_t i, String&) { return lines[i]; });
}

} // namespace qv
