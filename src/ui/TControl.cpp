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

// Tells its control when the widget it is a child of is destroyed, by the
// control or by anything else (a host widget deleting its children).
class WidgetWatch : public QObject {
public:
    WidgetWatch(QWidget* widget, TControl* control) : QObject(widget), FControl(control) {}
    ~WidgetWatch() override {
        if (FControl)
            FControl->WidgetDestroyed();
    }
    void Disarm() { FControl = nullptr; }

private:
    TControl* FControl;
};

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    SetParent(nullptr);
    if (FWatch)
        FWatch->Disarm();
    delete FWidget;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = parent;
    if (!FParent) {
        if (FWidget && !FParentWindow)
            FWidget->setParent(nullptr);
        return;
    }
    FParentWindow = nullptr;
    FParent->InsertControl(this);
    if (FWidget) {
        FParent->HandleNeeded();
        FWidget->setParent(FParent->FWidget);
        InitWidget();
    } else if (FParent->HandleAllocated()) {
        HandleNeeded();
    }
}

void TControl::SetParentWindow(QWidget* host) {
    SetParent(nullptr);
    FParentWindow = host;
    if (host && !FWidget)
        HandleNeeded(); // made in the host; a form makes a window of its own
    if (FWidget && FWidget->parentWidget() != host) {
        FWidget->setParent(host);
        if (host)
            InitWidget();
    }
}

QWidget* TControl::Handle() {
    HandleNeeded();
    return FWidget;
}

void TControl::HandleNeeded() {
    if (FWidget)
        return;
    if (!FParent && !FParentWindow && !IsTopLevel())
        throw EInvalidOperation(Format(Msg::ParentRequired, {Name()}));
    if (FParent) {
        FParent->HandleNeeded();
        if (FWidget)
            return; // the parent's new window made its controls' widgets, this one's too
    }
    FWidget = CreateWidget(FParent ? FParent->FWidget : FParentWindow);
    WatchWidget();
    InitWidget();
}

void TControl::WatchWidget() {
    FWatch = new WidgetWatch(FWidget, this);
}

void TControl::WidgetDestroyed() {
    FWidget = nullptr;
    FWatch = nullptr;
    FParentWindow = nullptr;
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

void TControl::SetAccessibleDescription(const String& description) {
    FAccessibleDescription = description;
    if (FWidget)
        ApplyNames();
}

void TControl::ApplyNames() {
    FWidget->setObjectName(ToQString(Name()));
    FWidget->setAccessibleName(ToDisplayText(FAccessibleName));
    FWidget->setAccessibleDescription(ToDisplayText(DescriptionForReaders()));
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

bool TControl::FontFromHost() const {
    return FParentFont && (FParent ? FParent->FontFromHost() : FParentWindow != nullptr);
}

bool TControl::ColorFromHost() const {
    return (FParentColor || IsSystemColor(FColor)) &&
           (FParent ? FParent->ColorFromHost() : FParentWindow != nullptr);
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
    FWidget->setFont(FontFromHost() ? QFont() : ToQFont(Font())); // QFont(): the host's
    ApplyTextColor();
}

// A fixed text colour is the designer's; a system one (the theme's) is kept
// where it reads on what it is drawn on (a caption on the window's colour, an
// edit's text on its base) and replaced where a dark theme would put light text
// on a fixed light colour.
void TControl::ApplyTextColor() {
    if (FontFromHost())
        return;
    const TColor color = Font().Color;
    const QColor text = ToQColor(color);
    QPalette palette = FWidget->palette();
    auto on = [&](QPalette::ColorRole background) {
        return IsSystemColor(color) ? ReadableOn(text, palette.color(background)) : text;
    };
    const QColor caption = on(QPalette::Window);
    palette.setColor(QPalette::WindowText, caption);
    palette.setColor(QPalette::ButtonText, caption);
    palette.setColor(QPalette::Text, on(QPalette::Base));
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
    if (!FParentColor && !ColorFromHost()) {
        QPalette palette = FWidget->palette();
        palette.setColor(QPalette::Window, ToQColor(FColor));
        FWidget->setPalette(palette);
        FWidget->setAutoFillBackground(true);
    }
    ApplyTextColor();
}

void TControl::SetCaption(const String& caption) {
    if (caption == FCaption)
        return;
    FCaption = caption;
    if (FWidget)
        ApplyCaption(); // Qt tells screen readers of the new text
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
