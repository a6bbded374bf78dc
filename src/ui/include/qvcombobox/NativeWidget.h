// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>

/// \file
/// The Qt widget behind a control, for tests and screenshots. Null until the
/// control has its window.

class QWidget;

namespace qv {

class TControl;

/// The Qt widget behind `control`; null until it has its window.
QV_EXPORT QWidget* NativeWidget(const TControl* control);

} // namespace qv
