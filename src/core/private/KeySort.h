// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/Collator.h"
#include "private/InternalExport.h"
#include "private/LineTexts.h"

#include <cstdint>
#include <vector>

namespace qv {

// The most lines whose entries (16 bytes a line) a sort holds at once where
// the first two bytes of their keys (their heads) part them: a longer sort
// parts its lines by their heads into groups, each of consecutive heads, and
// sorts one group after another. Lines that share one head are sorted
// together however many they are.
constexpr size_t GroupLines = size_t{1} << 20;

// The indices 0..count-1 (count within 32 bits, as a list's is) in ascending
// order of their texts' ICU sort keys under `collator`, which order texts as
// its Compare does; texts that compare equal keep their order. Whatever order
// the texts come in, each one's bytes are read a bounded number of times.
// `groupLines` is GroupLines but in the tests, which part fewer lines.
std::vector<uint32_t> KeySortedOrder(const Collator& collator, size_t count,
                                     const LineTextOf& textOf, size_t groupLines = GroupLines);

// How many sort-key bytes all sorts have made so far: a measure of their cost,
// which ICU's own work grows with.
QV_TEST_EXPORT uint64_t SortKeyBytesMade();

} // namespace qv
