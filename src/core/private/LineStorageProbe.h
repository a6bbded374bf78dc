// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/InternalExport.h"
#include <qvcombobox/LineList.h>

#include <cstddef>

namespace qv {

// What the tests measure of a list's storage.
class QV_TEST_EXPORT LineStorageProbe {
public:
    // The bytes of the blocks `lines` holds, lines and leftovers.
    static size_t HeldBytes(const LineList& lines);
};

} // namespace qv
