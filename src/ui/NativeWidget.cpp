#include "NativeWidget.h"

#include "TControl.h"

QWidget* NativeWidget(const TControl* control) {
    return control ? control->FWidget : nullptr;
}
