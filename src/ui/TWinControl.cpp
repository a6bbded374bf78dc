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
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
    widget->setProperty(TakesFocusProperty, tabStop);
}

} // namespace

struct TWinControl::Private {
    std::vector<TControl*> FControls;
    int FTabOrder = -1;
    bool FTabStop = true;
};

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner), d(KeepFields(std::make_unique<Private>())) {}

TWinControl::~TWinControl() {
    // Controls go before the window that holds their widgets.
    DestroyComponents();
    for (TControl* control : d->FControls) {
        control->ParentDestroyed();
        delete NativeWidget(control); // the control hears of it
    }
}

int TWinControl::ControlCount() const {
    return static_cast<int>(d->FControls.size());
}

TControl* TWinControl::Controls(int index) const {
    CheckListIndex(index, d->FControls.size());
    return d->FControls[size_t(index)];
}

int TWinControl::TabOrder() const {
    return d->FTabOrder;
}

bool TWinControl::TabStop() const {
    return d->FTabStop;
}

void TWinControl::InsertControl(TControl* control) {
    d->FControls.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
    d->FControls.erase(std::remove(d->FControls.begin(), d->FControls.end(), control),
                       d->FControls.end());
}

void TWinControl::InitWidget() {
    TControl::InitWidget();
    ApplyTabStop(Widget(), d->FTabStop);
    for (TControl* control : d->FControls)
        control->HandleNeeded();
}

void TWinControl::SetTabOrder(int order) {
    d->FTabOrder = order;
    if (Parent() && Parent()->HandleAllocated())
        Parent()->ApplyTabOrder();
}

void TWinControl::SetTabStop(bool tabStop) {
    d->FTabStop = tabStop;
    if (Widget())
        ApplyTabStop(Widget(), d->FTabStop);
}

bool TWinControl::Focused() const {
    return Widget() && Widget()->hasFocus();
}

void TWinControl::SetFocus() {
    HandleNeeded();
    Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::ApplyFont() {
    TControl::ApplyFont();
    for (TControl* control : d->FControls)
        if (control->ParentFont() && control->HandleAllocated())
            control->ApplyFont();
}

void TWinControl::ApplyColor() {
    TControl::ApplyColor();
    for (TControl* control : d->FControls)
        if (control->ParentColor() && control->HandleAllocated())
            control->ApplyColor();
}

void TWinControl::AlignControls(int dw, int dh) {
    for (TControl* c : d->FControls) {
        int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
        const TAnchors a = c->Anchors();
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
    for (TControl* c : d->FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->TabStop() && w->HandleAllocated())
            stops.push_back(w);
    std::stable_sort(stops.begin(), stops.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(NativeWidget(stops[i - 1]), NativeWidget(stops[i]));
}

template <> void RegisterClass<TWinControl>(ClassRegistry& r) {
    using namespace FormValues;
    r.Register<TWinControl, TControl>(
        {{"TabOrder", IntSetter(&TWinControl::SetTabOrder, IntRange{-1, 32767})},
         {"TabStop", BoolSetter(&TWinControl::SetTabStop)}});
}

} // namespace qv
