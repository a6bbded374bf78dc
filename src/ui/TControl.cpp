// SPDX-License-Identifier: MIT
#include "TControl.h"

#include "ErrorTrap.h"
#include "Exception.h"
#include "QtConversions.h"
#include "TWinControl.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace qv {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    SetParent(nullptr);
    delete FWidget;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = parent;
    if (!FParent) {
        if (FWidget)
            FWidget->setParent(nullptr);
        return;
    }
    FParent->InsertControl(this);
    if (FWidget) {
        FParent->HandleNeeded();
        FWidget->setParent(FParent->FWidget);
        InitWidget();
    } else if (FParent->HandleAllocated()) {
        HandleNeeded();
    }
}

void TControl::HandleNeeded() {
    if (FWidget)
        return;
    if (!FParent && !IsTopLevel())
        throw EInvalidOperation(Format(Msg::ParentRequired, {Name()}));
    if (FParent)
        FParent->HandleNeeded();
    FWidget = CreateWidget(FParent ? FParent->FWidget : nullptr);
    InitWidget();
}

void TControl::InitWidget() {
    ApplyGeometry();
    ApplyFont();
    ApplyColor();
    ApplyCaption();
    ApplyNames();
    FWidget->setVisible(FVisible);
}

void TControl::SetName(const String& name) {
    TComponent::SetName(name);
    if (FWidget)
        ApplyNames();
}

void TControl::SetAccessibleName(const String& name) {
    FAccessibleName = name;
    if (FWidget)
        ApplyNames();
}

void TControl::ApplyNames() {
    FWidget->setObjectName(ToQString(Name()));
    FWidget->setAccessibleName(ToDisplayText(FAccessibleName.empty() ? FCaption : FAccessibleName));
}

double TControl::TextScale() const {
    return FParent ? FParent->TextScale() : 1.0;
}

int TControl::Scaled(int stored) const {
    return static_cast<int>(std::lround(stored * TextScale()));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (FWidget)
        ApplyGeometry();
}

void TControl::StoreBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

void TControl::ApplyGeometry() {
    FWidget->setGeometry(Scaled(FLeft), Scaled(FTop), Scaled(FWidth), Scaled(FHeight));
}

const TFont& TControl::Font() const {
    return FParentFont && FParent ? FParent->Font() : FFont;
}

void TControl::SetFont(const TFont& font) {
    FFont = font;
    FParentFont = false;
    if (FWidget)
        ApplyFont();
}

void TControl::SetParentFont(bool parentFont) {
    if (!parentFont && FParentFont)
        FFont = Font();
    FParentFont = parentFont;
    if (FWidget)
        ApplyFont();
}

void TControl::ApplyFont() {
    const TFont& font = Font();
    FWidget->setFont(ToQFont(font));
    QPalette palette = FWidget->palette();
    const QColor text = ToQColor(font.Color);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    FWidget->setPalette(palette);
}

void TControl::SetColor(TColor color) {
    FColor = color;
    FParentColor = false;
    if (FWidget)
        ApplyColor();
}

void TControl::SetParentColor(bool parentColor) {
    FParentColor = parentColor;
    if (FWidget)
        ApplyColor();
}

void TControl::ApplyColor() {
    if (FParentColor)
        return;
    QPalette palette = FWidget->palette();
    palette.setColor(QPalette::Window, ToQColor(FColor));
    FWidget->setPalette(palette);
    FWidget->setAutoFillBackground(true);
}

void TControl::SetCaption(const String& caption) {
    if (caption == FCaption)
        return;
    FCaption = caption;
    if (FWidget) {
        ApplyCaption();
        ApplyNames();
    }
}

void TControl::SetVisible(bool visible) {
    FVisible = visible;
    if (FWidget)
        FWidget->setVisible(visible);
}

void TControl::Fire(const TNotifyEvent& handler) {
    if (handler)
        Trap([&] { handler(this); });
}

namespace {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void TControl::FireWork(const TNotifyEvent& handler) {
    if (handler)
        Trap([&] {
            const BusyCursor busy;
            handler(this);
        });
}

} // namespace qv
