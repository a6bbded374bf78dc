// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The sort of a combo box's records, entry i with value i, for both of its
// faces: ordered case-insensitively by their paired lines "entry;value".

#include "private/InternalExport.h"
#include "private/ListsFormat.h"
#include "private/WorkProgress.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

// The old index of each sorted record, shared with the sorted lists that read
// through it.
using SharedOrder = std::shared_ptr<const std::vector<uint32_t>>;

// The records in order: every record stays whole, records that compare equal
// keep their order, and values beyond the last entry stay after the sorted
// records. The lines' bytes are shared, not copied, and the sorted lists read
// the lists given through the order (LineList::SelectShared). `order`, when
// given, gets the old index of each sorted record; `progress`, when given,
// counts the records read. Raises EOutOfResources "Unable to insert a line"
// when memory runs out, changing nothing.
QV_INTERNAL_EXPORT ListsRecords SortRecords(const LineList& entries, const LineList& values,
                                            SharedOrder* order = nullptr,
                                            WorkProgress* progress = nullptr);

} // namespace qv
