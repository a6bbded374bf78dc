// SPDX-License-Identifier: MIT
#include <qvcombobox/TWinControl.h>

#include "private/ClassRegistration.h"
#include "private/QtConversions.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/NativeWidget.h>

#include <QWidget>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// A control that stops Tab takes the focus, and its window frames it then.
void ApplyTabStop(QWidget* widget, bool tabStop) {
    // StrongFocus takes the focus by Tab and by click; NoFocus takes it by neither.
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
    widget->setProperty(TakesFocusProperty, tabStop);
}

} // namespace

// Handed to KeepFields, so these fields outlive the destructor below and last until the widget has
// gone. The list places its controls in insertion order and does not own them.
struct TWinControl::Private {
    std::vector<TControl*> controls;
    int tabOrder = -1;
    bool tabStop = true;
};

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner), d(KeepFields(std::make_unique<Private>())) {}

TWinControl::~TWinControl() {
    // Controls go before the window that holds their widgets.
    DestroyComponents();
    // What is still listed here has another owner, so only its widget is deleted, not the control.
    // The loop walks the live list, so nothing it calls may insert or remove a control.
    for (TControl* control : d->controls) {
        control->ParentDestroyed();
        delete NativeWidget(control); // the control hears of it
    }
}

int TWinControl::ControlCount() const {
    return static_cast<int>(d->controls.size());
}

TControl* TWinControl::Controls(int index) const {
    // Checked before the cast, which would turn -1 into a huge index.
    CheckListIndex(index, d->controls.size());
    return d->controls[size_t(index)];
}

int TWinControl::TabOrder() const {
    return d->tabOrder;
}

bool TWinControl::TabStop() const {
    return d->tabStop;
}

void TWinControl::InsertControl(TControl* control) {
    d->controls.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
    d->controls.erase(std::remove(d->controls.begin(), d->controls.end(), control),
                      d->controls.end());
}

void TWinControl::InitWidget() {
    TControl::InitWidget();
    // The window must exist before the children make theirs inside it.
    ApplyTabStop(Widget(), d->tabStop);
    for (TControl* control : d->controls)
        control->HandleNeeded();
}

void TWinControl::SetTabOrder(int order) {
    d->tabOrder = order;
    // Without a window in the parent the number is only stored.
    if (Parent() && Parent()->HandleAllocated())
        Parent()->ApplyTabOrder();
}

void TWinControl::SetTabStop(bool tabStop) {
    d->tabStop = tabStop;
    if (Widget())
        ApplyTabStop(Widget(), d->tabStop);
}

bool TWinControl::Focused() const {
    return Widget() && Widget()->hasFocus();
}

void TWinControl::SetFocus() {
    // Raises when there is no window to put the control in, so Widget() is not null below.
    HandleNeeded();
    Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::ApplyFont() {
    TControl::ApplyFont();
    // Children with a font of their own keep it. The call is virtual, so a child that holds
    // controls passes the font further down.
    for (TControl* control : d->controls)
        if (control->ParentFont() && control->HandleAllocated())
            control->ApplyFont();
}

void TWinControl::ApplyColor() {
    TControl::ApplyColor();
    for (TControl* control : d->controls)
        if (control->ParentColor() && control->HandleAllocated())
            control->ApplyColor();
}

void TWinControl::AlignControls(int dw, int dh) {
    for (TControl* c : d->controls) {
        int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
        const TAnchors a = c->Anchors();
        // With dw = 20, a child at left 10, width 100 becomes 120 wide when anchored to both
        // sides, moves to left 30 with akRight alone, and otherwise stays.
        if (a & akRight) {
            if (a & akLeft)
                width += dw;
            else
                left += dw;
        }
        if (a & akBottom) {
            if (a & akTop)
                height += dh;
            else
                top += dh;
        }
        c->SetBounds(left, top, width, height);
    }
}

void TWinControl::ApplyTabOrder() {
    std::vector<TWinControl*> stops;
    for (TControl* c : d->controls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->TabStop() && w->HandleAllocated())
            stops.push_back(w);
    // Stable, so equal numbers keep insertion order: 2, -1, -1 gives the second, the third, then
    // the first.
    std::stable_sort(stops.begin(), stops.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    // Qt chains widgets in pairs, so fewer than two stops change nothing.
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(NativeWidget(stops[i - 1]), NativeWidget(stops[i]));
}

template <> void RegisterClass<TWinControl>(ClassRegistry& r) {
    using namespace FormValues;
    // The range admits -1, the default; a value outside it raises EParserError.
    r.Register<TWinControl, TControl>(
        {{"TabOrder", IntSetter(&TWinControl::SetTabOrder, IntRange{-1, 32767})},
         {"TabStop", BoolSetter(&TWinControl::SetTabStop)}});
}

} // namespace qv
