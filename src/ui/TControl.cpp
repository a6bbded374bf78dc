// SPDX-License-Identifier: MIT
#include <qvcombobox/TControl.h>

#include "private/ClassRegistration.h"
#include "private/QtConversions.h"
#include "private/ResponsiveWork.h"
#include <qvcombobox/ErrorTrap.h>
#include <qvcombobox/Exception.h>
#include <qvcombobox/TWinControl.h>

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <cmath>
#include <deque>
#include <vector>

namespace qv {

// Tells its control when the widget it is a child of is destroyed, by the
// control or by anything else (a host widget deleting its children).
// It also places the widget anew when the direction of its window's layout
// changes (a right-to-left language's translation turns it once the program
// runs).
class WidgetWatch : public QObject {
public:
    WidgetWatch(QWidget* widget, TControl* control) : QObject(widget), FControl(control) {
        widget->installEventFilter(this);
    }
    ~WidgetWatch() override {
        if (FControl)
            FControl->WidgetDestroyed();
    }
    void Disarm() { FControl = nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (FControl && watched == parent() && event->type() == QEvent::LayoutDirectionChange &&
            FControl->Parent()) {
            FControl->ApplyGeometry();
            FControl->ApplyCaption();
        }
        return false;
    }

private:
    TControl* FControl;
};

struct TControl::Private {
    TWinControl* FParent = nullptr;
    QWidget* FParentWindow = nullptr;
    QWidget* FWidget = nullptr;
    WidgetWatch* FWatch = nullptr; // a child of FWidget that tells when it goes
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAnchors FAnchors = akLeft | akTop;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    String FCaption;
    String FAccessibleName;
    String FAccessibleDescription;
    bool FVisible = true;
    bool FGoing = false; // in the destructor: no event fires
    // The fields of the derived classes, base first: they go after the widget.
    std::vector<std::shared_ptr<void>> FKept;
};

TControl::TControl(TComponent* owner) : TComponent(owner), d(std::make_unique<Private>()) {}

// A control on the stack or in another object's fields is not deleted: its
// widget goes here, after the derived destructors, and finds their fields
// still kept. The fields go after the widget, the most derived class's first.
TControl::~TControl() {
    DeleteWidget();
    SetParent(nullptr);
    while (!d->FKept.empty())
        d->FKept.pop_back();
}

void TControl::operator delete(TControl* control, std::destroying_delete_t) {
    void* whole = dynamic_cast<void*>(control);
    control->DeleteWidget();
    control->~TControl();
    ::operator delete(whole);
}

// While the widget goes, the control is still in its parent, and Widget() stays
// set, so nothing makes a new one; no event fires from then on.
void TControl::DeleteWidget() {
    d->FGoing = true;
    if (d->FWatch)
        d->FWatch->Disarm();
    delete d->FWidget;
    d->FWidget = nullptr;
    d->FWatch = nullptr;
}

void TControl::Keep(std::shared_ptr<void> fields) {
    d->FKept.push_back(std::move(fields));
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == d->FParent)
        return;
    if (d->FParent)
        d->FParent->RemoveControl(this);
    d->FParent = parent;
    if (!d->FParent) {
        if (d->FWidget && !d->FParentWindow)
            d->FWidget->setParent(nullptr);
        return;
    }
    d->FParentWindow = nullptr;
    d->FParent->InsertControl(this);
    if (d->FWidget) {
        d->FParent->HandleNeeded();
        d->FWidget->setParent(d->FParent->Widget());
        InitWidget();
    } else if (d->FParent->HandleAllocated()) {
        HandleNeeded();
    }
}

TWinControl* TControl::Parent() const {
    return d->FParent;
}

void TControl::ParentDestroyed() {
    d->FParent = nullptr;
}

QWidget* TControl::ParentWindow() const {
    return d->FParentWindow;
}

void TControl::SetParentWindow(QWidget* host) {
    SetParent(nullptr);
    d->FParentWindow = host;
    if (host && !d->FWidget)
        HandleNeeded(); // made in the host; a form makes a window of its own
    if (d->FWidget && d->FWidget->parentWidget() != host) {
        d->FWidget->setParent(host);
        if (host)
            InitWidget();
    }
}

QWidget* TControl::Widget() const {
    return d->FWidget;
}

bool TControl::HandleAllocated() const {
    return d->FWidget != nullptr;
}

QWidget* TControl::Handle() {
    HandleNeeded();
    return d->FWidget;
}

void TControl::HandleNeeded() {
    if (d->FWidget)
        return;
    if (!d->FParent && !d->FParentWindow && !IsTopLevel())
        throw EInvalidOperation(Format(Msg::ParentRequired, {Name()}));
    if (d->FParent) {
        d->FParent->HandleNeeded();
        if (d->FWidget)
            return; // the parent's new window made its controls' widgets, this one's too
    }
    d->FWidget = CreateWidget(d->FParent ? d->FParent->Widget() : d->FParentWindow);
    WatchWidget();
    InitWidget();
}

void TControl::WatchWidget() {
    d->FWatch = new WidgetWatch(d->FWidget, this);
}

void TControl::WidgetDestroyed() {
    d->FWidget = nullptr;
    d->FWatch = nullptr;
    d->FParentWindow = nullptr;
}

void TControl::InitWidget() {
    ApplyGeometry();
    ApplyFont();
    ApplyColor();
    ApplyCaption();
    ApplyNames();
    d->FWidget->setVisible(d->FVisible);
}

void TControl::SetName(const String& name) {
    TComponent::SetName(name);
    if (d->FWidget)
        ApplyNames();
}

const String& TControl::AccessibleName() const {
    return d->FAccessibleName;
}

const String& TControl::AccessibleDescription() const {
    return d->FAccessibleDescription;
}

String TControl::DescriptionForReaders() const {
    return d->FAccessibleDescription;
}

void TControl::SetAccessibleName(const String& name) {
    d->FAccessibleName = name;
    if (d->FWidget)
        ApplyNames();
}

void TControl::SetAccessibleDescription(const String& description) {
    d->FAccessibleDescription = description;
    if (d->FWidget)
        ApplyNames();
}

void TControl::ApplyNames() {
    d->FWidget->setObjectName(ToQString(Name()));
    d->FWidget->setAccessibleName(ToDisplayText(d->FAccessibleName));
    d->FWidget->setAccessibleDescription(ToDisplayText(DescriptionForReaders()));
}

double TControl::TextScale() const {
    return d->FParent ? d->FParent->TextScale() : 1.0;
}

int TControl::Scaled(int stored) const {
    return static_cast<int>(std::lround(stored * TextScale()));
}

int TControl::Left() const {
    return d->FLeft;
}

int TControl::Top() const {
    return d->FTop;
}

int TControl::Width() const {
    return d->FWidth;
}

int TControl::Height() const {
    return d->FHeight;
}

TAnchors TControl::Anchors() const {
    return d->FAnchors;
}

void TControl::SetAnchors(TAnchors anchors) {
    d->FAnchors = anchors;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    d->FLeft = left;
    d->FTop = top;
    d->FWidth = width;
    d->FHeight = height;
    if (d->FWidget)
        ApplyGeometry();
}

void TControl::StoreBounds(int left, int top, int width, int height) {
    d->FLeft = left;
    d->FTop = top;
    d->FWidth = width;
    d->FHeight = height;
}

// Places are stored from the left; a right-to-left layout takes them from the
// right edge of the parent, as a Qt layout mirrors its items.
void TControl::ApplyGeometry() {
    const QRect stored(Scaled(d->FLeft), Scaled(d->FTop), Scaled(d->FWidth), Scaled(d->FHeight));
    const QWidget* parent = d->FWidget->parentWidget();
    d->FWidget->setGeometry(
        d->FParent && parent && !d->FWidget->isWindow()
            ? QStyle::visualRect(parent->layoutDirection(), parent->rect(), stored)
            : stored);
}

bool TControl::FontFromHost() const {
    return d->FParentFont &&
           (d->FParent ? d->FParent->FontFromHost() : d->FParentWindow != nullptr);
}

bool TControl::ColorFromHost() const {
    return (d->FParentColor || IsSystemColor(d->FColor)) &&
           (d->FParent ? d->FParent->ColorFromHost() : d->FParentWindow != nullptr);
}

const TFont& TControl::Font() const {
    return d->FParentFont && d->FParent ? d->FParent->Font() : d->FFont;
}

bool TControl::ParentFont() const {
    return d->FParentFont;
}

void TControl::SetFont(const TFont& font) {
    d->FFont = font;
    d->FParentFont = false;
    if (d->FWidget)
        ApplyFont();
}

void TControl::SetParentFont(bool parentFont) {
    if (!parentFont && d->FParentFont)
        d->FFont = Font();
    d->FParentFont = parentFont;
    if (d->FWidget)
        ApplyFont();
}

void TControl::ApplyFont() {
    d->FWidget->setFont(FontFromHost() ? QFont() : ToQFont(Font())); // QFont(): the host's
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
    QPalette palette = d->FWidget->palette();
    auto on = [&](QPalette::ColorRole background) {
        return IsSystemColor(color) ? ReadableOn(text, palette.color(background)) : text;
    };
    const QColor caption = on(QPalette::Window);
    palette.setColor(QPalette::WindowText, caption);
    palette.setColor(QPalette::ButtonText, caption);
    palette.setColor(QPalette::Text, on(QPalette::Base));
    d->FWidget->setPalette(palette);
}

TColor TControl::Color() const {
    return d->FColor;
}

bool TControl::ParentColor() const {
    return d->FParentColor;
}

void TControl::SetColor(TColor color) {
    d->FColor = color;
    d->FParentColor = false;
    if (d->FWidget)
        ApplyColor();
}

void TControl::SetParentColor(bool parentColor) {
    d->FParentColor = parentColor;
    if (d->FWidget)
        ApplyColor();
}

void TControl::ApplyColor() {
    if (!d->FParentColor && !ColorFromHost()) {
        QPalette palette = d->FWidget->palette();
        palette.setColor(QPalette::Window, ToQColor(d->FColor));
        d->FWidget->setPalette(palette);
        d->FWidget->setAutoFillBackground(true);
    }
    ApplyTextColor();
}

const String& TControl::Caption() const {
    return d->FCaption;
}

void TControl::SetCaption(const String& caption) {
    if (caption == d->FCaption)
        return;
    d->FCaption = caption;
    if (d->FWidget)
        ApplyCaption(); // Qt tells screen readers of the new text
}

bool TControl::Visible() const {
    return d->FVisible;
}

void TControl::SetVisible(bool visible) {
    d->FVisible = visible;
    if (d->FWidget)
        d->FWidget->setVisible(visible);
}

void TControl::Fire(const TNotifyEvent& handler) {
    if (!d->FGoing && handler)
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

// Work asked for while other work is waited for (a screen reader's press of a
// button, which is not input that Qt holds back) runs after it, in turn.
std::deque<std::function<void()>>& LaterWork() {
    static std::deque<std::function<void()>> work;
    return work;
}

void RunLaterWork() {
    while (!LaterWork().empty()) {
        const std::function<void()> next = std::move(LaterWork().front());
        LaterWork().pop_front();
        next();
    }
}

} // namespace

void TControl::FireWork(const TNotifyEvent& handler) {
    if (!handler)
        return;
    if (ResponsiveWork::Waiting()) {
        LaterWork().push_back([this, handler, alive = QPointer<QWidget>(d->FWidget)] {
            if (alive)
                FireWork(handler);
        });
        return;
    }
    Trap([&] {
        const BusyCursor busy;
        handler(this);
    });
    RunLaterWork();
}

namespace {

// Font.Name, Font.Height, ... change one part of the control's font.
template <class V>
PropertySetter FontSetter(V (*convert)(const FormValue&), void (*set)(TFont&, V)) {
    return FormValues::Setter<TControl, V>(convert, [set](TControl* c, V v) {
        TFont font = c->Font();
        set(font, v);
        c->SetFont(font);
    });
}

// Characters up to a few hundred pixels high: a screen shows a few lines of
// them.
constexpr FormValues::IntRange FontHeightRange{-500, 500};

int ToFontHeight(const FormValue& v) {
    return FormValues::ToIntIn(v, FontHeightRange.min, FontHeightRange.max);
}

} // namespace

template <> void RegisterClass<TControl>(ClassRegistry& r) {
    using namespace FormValues;
    r.Register<TControl>(
        {{"Left", IntSetter(&TControl::SetLeft, PositionRange)},
         {"Top", IntSetter(&TControl::SetTop, PositionRange)},
         {"Width", IntSetter(&TControl::SetWidth, ExtentRange)},
         {"Height", IntSetter(&TControl::SetHeight, ExtentRange)},
         {"Anchors", Setter<TControl, TAnchors>(&ToAnchors,
                                                [](TControl* c, TAnchors a) { c->SetAnchors(a); })},
         {"Caption", StringSetter(&TControl::SetCaption)},
         {"Color",
          Setter<TControl, TColor>(&ToColor, [](TControl* c, TColor v) { c->SetColor(v); })},
         {"ParentColor", BoolSetter(&TControl::SetParentColor)},
         {"ParentFont", BoolSetter(&TControl::SetParentFont)},
         {"Visible", BoolSetter(&TControl::SetVisible)},
         {"Font.Name", FontSetter<String>(&ToString, [](TFont& f, String v) { f.Name = v; })},
         {"Font.Height", FontSetter<int>(&ToFontHeight, [](TFont& f, int v) { f.Height = v; })},
         {"Font.Style", FontSetter<bool>(&ToBold, [](TFont& f, bool v) { f.Bold = v; })},
         {"Font.Color", FontSetter<TColor>(&ToColor, [](TFont& f, TColor v) { f.Color = v; })},
         {"Font.Charset", Ignored()},
         {"OnClick", EventSetter(&TControl::OnClick)}});
}

} // namespace qv
