// SPDX-License-Identifier: MIT
#include <qvcombobox/TPanel.h>

#include "private/ClassRegistration.h"
#include "private/QtConversions.h"
#include <qvcombobox/Exception.h>

#include <QLabel>

namespace qv {

// Draws a centred caption in a QLabel whose frame serves as the panel's bevel. The bevel is stored
// here and can be set before the widget exists; InitWidget applies it once there is one, and
// SetBevelOuter applies later changes at once. When a form is loaded, ToBevelCut turns the bevel's
// name into the enum value passed to SetBevelOuter.
struct TPanel::Private {
    TBevelCut bevelOuter = TBevelCut::bvRaised;
};

TPanel::TPanel(TComponent* owner) : TWinControl(owner), d(KeepFields(std::make_unique<Private>())) {
    SetTabStop(false);
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

TPanel::~TPanel() = default;

TBevelCut TPanel::BevelOuter() const {
    return d->bevelOuter;
}

QWidget* TPanel::CreateWidget(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setLineWidth(1);
    return label;
}

void TPanel::InitWidget() {
    TWinControl::InitWidget();
    ApplyBevel();
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    d->bevelOuter = bevel;
    if (Widget())
        ApplyBevel();
}

void TPanel::ApplyBevel() {
    auto* label = static_cast<QLabel*>(Widget());
    label->setFrameShape(d->bevelOuter == TBevelCut::bvNone ? QFrame::NoFrame : QFrame::Panel);
    // For bvNone the shadow is set to Raised as well, which has no effect because NoFrame draws
    // nothing.
    label->setFrameShadow(d->bevelOuter == TBevelCut::bvLowered ? QFrame::Sunken : QFrame::Raised);
}

void TPanel::ApplyCaption() {
    // Needs the widget to exist, as does ApplyBevel; neither checks for it.
    static_cast<QLabel*>(Widget())->setText(CaptionText(Caption(), Widget()->layoutDirection()));
}

namespace {

TBevelCut ToBevelCut(const FormValue& v) {
    const String name = FormValues::ToIdent(v);
    if (name == "bvNone")
        return TBevelCut::bvNone;
    if (name == "bvLowered")
        return TBevelCut::bvLowered;
    if (name == "bvRaised")
        return TBevelCut::bvRaised;
    // An unknown name stops with an error instead of quietly falling back to a default bevel.
    throw EParserError("Invalid property value: unknown bevel '" + name + "'");
}

} // namespace

template <> void RegisterClass<TPanel>(ClassRegistry& r) {
    r.Register<TPanel, TWinControl>(
        {{"BevelOuter", FormValues::Setter<TPanel, TBevelCut>(
                            &ToBevelCut, [](TPanel* p, TBevelCut b) { p->SetBevelOuter(b); })}});
}

} // namespace qv
