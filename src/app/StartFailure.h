// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/TApplication.h>

namespace qv {

// The one line qvdemo prints when it cannot reach the window system, after
// "qvdemo: ": what failed, with Qt's reason, and what to do when no display
// is set at all.
String StartFailureLine(const StartFailure& failure);

} // namespace qv
