// SPDX-License-Identifier: MIT
#include "NativeWidget.h"

#include "TControl.h"

namespace qv {

QWidget* NativeWidget(const TControl* control) {
    return control ? control->Widget() : nullptr;
}

} // namespace qv
