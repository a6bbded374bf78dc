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

// The indices 0..count-1 (count within 32 bits, as a list's is) in ascending
// order of their texts' ICU sort keys under `collator`, which order texts as
// its Compare does; texts that compare equal keep their order. Whatever order
// the texts come in, each one's bytes are read a bounded number of times.
std::vector<uint32_t> KeySortedOrder(const Collator& collator, size_t count,
                                     const LineTextOf& textOf);

// How many sort-key bytes all sorts have made so far: a measure of their cost,
// which ICU's own work grows with.
QV_TEST_EXPORT uint64_t SortKeyBytesMade();

} // namespace qv
