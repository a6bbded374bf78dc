// SPDX-License-Identifier: MIT
#include <qvcombobox/NativeWidget.h>

#include <qvcombobox/TControl.h>

namespace qv {

// A null control gives null, just like one without a widget.
QWidget* NativeWidget(const TControl* control) {
    return control ? control->Widget() : nullptr;
}

} // namespace qv
