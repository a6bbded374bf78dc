// SPDX-License-Identifier: MIT
#include <qvcombobox/TLabel.h>

#include "private/ClassRegistration.h"
#include "private/QtConversions.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TWinControl.h>

#include <QFontMetrics>
#include <QLabel>

#include <cmath>

namespace qv {

// Shows a caption in a QLabel and, while autoSize is on, resizes the control to fit it. Settings
// are kept in this struct so that they can be made before the widget exists; InitWidget and the
// Apply methods put them into the widget later. A change of caption, font or AutoSize ends in
// FitCaption.
struct TLabel::Private {
    bool autoSize = true;
    TWinControl* focusControl = nullptr;
};

TLabel::TLabel(TComponent* owner) : TControl(owner), d(KeepFields(std::make_unique<Private>())) {
    SetBounds(0, 0, 65, 13);
}

TLabel::~TLabel() = default;

bool TLabel::AutoSize() const {
    return d->autoSize;
}

QWidget* TLabel::CreateWidget(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse events pass through to whatever lies beneath the label.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void TLabel::SetAutoSize(bool autoSize) {
    d->autoSize = autoSize;
    if (Widget())
        FitCaption();
}

void TLabel::InitWidget() {
    TControl::InitWidget();
    // A control named before the widget existed could not be made its buddy then, so it is set
    // again here.
    SetFocusControl(d->focusControl);
}

void TLabel::SetFocusControl(TWinControl* control) {
    d->focusControl = control;
    if (!Widget() || !control)
        return;
    // The buddy must be a real widget, so the control's own is made first.
    control->HandleNeeded();
    static_cast<QLabel*>(Widget())->setBuddy(NativeWidget(control));
}

void TLabel::ApplyCaption() {
    static_cast<QLabel*>(Widget())->setText(CaptionText(Caption(), Widget()->layoutDirection()));
    FitCaption();
}

void TLabel::ApplyFont() {
    TControl::ApplyFont();
    FitCaption();
}

void TLabel::FitCaption() {
    if (!d->autoSize)
        return;
    const QFontMetrics metrics(ToQFont(Font()));
    const double s = TextScale();
    // Measured text is divided by the scale to get stored units and rounded up, so no fraction is
    // cut off: 101 at scale 1.5 gives 68.
    const int width =
        static_cast<int>(std::ceil(metrics.horizontalAdvance(ToDisplayText(Caption())) / s));
    // As tall as the form counts a line of its text, as the stored layouts do.
    const int height = static_cast<int>(std::ceil(TextHeight(Font()) / s));
    SetBounds(Left(), Top(), width, height);
}

template <> void RegisterClass<TLabel>(ClassRegistry& r) {
    r.Register<TLabel, TControl>({{"AutoSize", FormValues::BoolSetter(&TLabel::SetAutoSize)}});
}

} // namespace qv
