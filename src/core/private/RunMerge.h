// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/Collator.h"
#include "private/LineTexts.h"

#include <cstdint>
#include <vector>

namespace qv {

// The natural merge: input that comes in a few runs in order, or in reverse
// order (a list sorted and added to, two sorted files joined), is found by
// comparing neighbours and merged, at a comparison a line a level.
class RunMerge {
public:
    // How many runs the input may come in and still be merged rather than
    // sorted: each level of merging costs a comparison a line, as the search
    // for the runs does, where ordering by sort keys costs about five.
    static constexpr size_t MostRuns = 8;

    // A stretch [first, last) of the input whose lines are in order (each no
    // greater than the next), or in strictly reverse order.
    struct Run {
        size_t first, last;
        bool reversed;
    };
    // The runs the input starts with: up to MostRuns of them, which end where
    // the input or the search ends.
    struct Runs {
        std::vector<Run> runs;
        size_t end = 0;
    };

    RunMerge(const Collator& collator, const LineTextOf& textOf)
        : FCollator(collator), FTextOf(textOf) {}

    // The runs of lines 0..count-1, each line read once.
    Runs Find(size_t count);
    // The lines of `runs`, in order; equal lines keep their order.
    std::vector<uint32_t> Merged(const std::vector<Run>& runs);
    // `a` and `b`, each in order, merged; of equal lines those of `a` come
    // first. A short `b` is placed by searching `a`, which costs what `b` is
    // long.
    std::vector<uint32_t> Merged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

private:
    int CompareWithBefore(size_t line);
    bool Less(uint32_t a, uint32_t b);

    const Collator& FCollator;
    const LineTextOf& FTextOf;
    String FScratch[2];
    std::string_view FBefore;
};

} // namespace qv
