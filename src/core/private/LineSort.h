// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/Collator.h"
#include "private/InternalExport.h"
#include "private/LineTexts.h"
#include <qvcombobox/LineList.h>

#include <cstdint>
#include <vector>

namespace qv {

// The indices 0..count-1 (count within 32 bits, as a list's is) in ascending
// order of their texts under `collator`; texts that compare equal keep their
// order. Input in a few runs in order is merged (RunMerge); the rest is
// ordered by sort keys on every core (KeySortedOrder).
QV_INTERNAL_EXPORT std::vector<uint32_t> SortedOrder(const Collator& collator, size_t count,
                                                     const LineTextOf& textOf);
// The order of `lines`, as above.
QV_INTERNAL_EXPORT std::vector<uint32_t> SortedOrder(const Collator& collator,
                                                     const LineList& lines);

} // namespace qv
