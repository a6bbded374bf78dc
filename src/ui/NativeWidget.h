// SPDX-License-Identifier: MIT
#pragma once

// The Qt widget behind a control, for tests and screenshots. Null until the
// control has its window.

class QWidget;

namespace qv {

class TControl;

QWidget* NativeWidget(const TControl* control);

} // namespace qv
