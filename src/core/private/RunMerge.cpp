// SPDX-License-Identifier: MIT
#include "private/RunMerge.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace qv {

// Line `line` (1, 2, ... in turn) against line `line` - 1.
int RunMerge::CompareWithBefore(size_t line) {
    if (line == 1)
        FBefore = FTextOf(0, FScratch[0]);
    const std::string_view text = FTextOf(line, FScratch[line % 2]);
    const int order = FCollator.Compare(FBefore, text);
    FBefore = text;
    return order;
}

bool RunMerge::Less(uint32_t a, uint32_t b) {
    return FCollator.Compare(FTextOf(a, FScratch[0]), FTextOf(b, FScratch[1])) < 0;
}

RunMerge::Runs RunMerge::Find(size_t count) {
    Runs found;
    while (found.end < count && found.runs.size() < MostRuns) {
        Run run{found.end, found.end + 1, false};
        if (run.last < count) {
            // The first pair sets the direction, and equal lines count as in order. Keys 1 2 5 4 3
            // give [0, 3) forward and [3, 5) reversed.
            run.reversed = CompareWithBefore(run.last) > 0;
            for (++run.last; run.last < count; ++run.last)
                if ((CompareWithBefore(run.last) > 0) != run.reversed)
                    break;
        }
        found.runs.push_back(run);
        found.end = run.last;
    }
    return found;
}

std::vector<uint32_t> RunMerge::Merged(const std::vector<uint32_t>& a,
                                       const std::vector<uint32_t>& b) {
    const auto less = [this](uint32_t x, uint32_t y) { return Less(x, y); };
    std::vector<uint32_t> merged;
    merged.reserve(a.size() + b.size());
    // With 3200 lines in `a`, a `b` of 100 is merged linearly, while one of 99 is placed by binary
    // search.
    if (b.size() * 32 >= a.size()) {
        std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged), less);
        return merged;
    }
    auto from = a.begin();
    for (const uint32_t line : b) {
        // The upper bound lands after equal lines of `a`, which keeps them first; as `b` is in
        // order, each search can start where the last ended.
        const auto at = std::upper_bound(from, a.end(), line, less);
        merged.insert(merged.end(), from, at);
        merged.push_back(line);
        from = at;
    }
    merged.insert(merged.end(), from, a.end());
    return merged;
}

// The runs put in order one after another, merged pairwise.
std::vector<uint32_t> RunMerge::Merged(const std::vector<Run>& runs) {
    std::vector<std::vector<uint32_t>> orders;
    for (const Run& run : runs) {
        std::vector<uint32_t> lines(run.last - run.first);
        std::iota(lines.begin(), lines.end(), uint32_t(run.first));
        if (run.reversed) // strictly so: no equal lines change places
            std::reverse(lines.begin(), lines.end());
        orders.push_back(std::move(lines));
    }
    while (orders.size() > 1) {
        std::vector<std::vector<uint32_t>> next;
        // Only neighbours are merged, the earlier on the left, so ties keep input order. Five runs
        // become three, then two, then one.
        for (size_t k = 0; k + 1 < orders.size(); k += 2)
            next.push_back(Merged(orders[k], orders[k + 1]));
        if (orders.size() % 2 != 0)
            next.push_back(std::move(orders.back()));
        orders = std::move(next);
    }
    return orders.empty() ? std::vector<uint32_t>() : std::move(orders.front());
}

} // namespace qv
