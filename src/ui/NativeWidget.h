#pragma once

// The Qt widget behind a control, for tests and screenshots. Null until the
// control has its window.

class QWidget;
class TControl;

QWidget* NativeWidget(const TControl* control);
