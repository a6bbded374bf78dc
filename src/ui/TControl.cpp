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
    TWinControl* parent = nullptr;
    QWidget* parentWindow = nullptr;
    QWidget* widget = nullptr;
    WidgetWatch* watch = nullptr; // a child of widget that tells when it goes
    int left = 0, top = 0, width = 0, height = 0;
    TAnchors anchors = akLeft | akTop;
    TFont font;
    bool parentFont = true;
    TColor color = clBtnFace;
    bool parentColor = true;
    String caption;
    String accessibleName;
    String accessibleDescription;
    bool visible = true;
    bool going = false; // in the destructor: no event fires
    // The fields of the derived classes, base first: they go after the widget.
    std::vector<std::shared_ptr<void>> kept;
};

TControl::TControl(TComponent* owner) : TComponent(owner), d(std::make_unique<Private>()) {}

// A control on the stack or in another object's fields is not deleted: its
// widget goes here, after the derived destructors, and finds their fields
// still kept. The fields go after the widget, the most derived class's first.
TControl::~TControl() {
    DeleteWidget();
    SetParent(nullptr);
    while (!d->kept.empty())
        d->kept.pop_back();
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
    d->going = true;
    if (d->watch)
        d->watch->Disarm();
    delete d->widget;
    d->widget = nullptr;
    d->watch = nullptr;
}

void TControl::Keep(std::shared_ptr<void> fields) {
    d->kept.push_back(std::move(fields));
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == d->parent)
        return;
    if (d->parent)
        d->parent->RemoveControl(this);
    d->parent = parent;
    if (!d->parent) {
        if (d->widget && !d->parentWindow)
            d->widget->setParent(nullptr);
        return;
    }
    d->parentWindow = nullptr;
    d->parent->InsertControl(this);
    if (d->widget) {
        d->parent->HandleNeeded();
        d->widget->setParent(d->parent->Widget());
        InitWidget();
    } else if (d->parent->HandleAllocated()) {
        HandleNeeded();
    }
}

TWinControl* TControl::Parent() const {
    return d->parent;
}

void TControl::ParentDestroyed() {
    d->parent = nullptr;
}

QWidget* TControl::ParentWindow() const {
    return d->parentWindow;
}

void TControl::SetParentWindow(QWidget* host) {
    SetParent(nullptr);
    d->parentWindow = host;
    if (host && !d->widget)
        HandleNeeded(); // made in the host; a form makes a window of its own
    if (d->widget && d->widget->parentWidget() != host) {
        d->widget->setParent(host);
        if (host)
            InitWidget();
    }
}

QWidget* TControl::Widget() const {
    return d->widget;
}

bool TControl::HandleAllocated() const {
    return d->widget != nullptr;
}

QWidget* TControl::Handle() {
    HandleNeeded();
    return d->widget;
}

void TControl::HandleNeeded() {
    if (d->widget)
        return;
    if (!d->parent && !d->parentWindow && !IsTopLevel())
        throw EInvalidOperation(Format(Msg::ParentRequired, {Name()}));
    if (d->parent) {
        d->parent->HandleNeeded();
        if (d->widget)
            return; // the parent's new window made its controls' widgets, this one's too
    }
    d->widget = CreateWidget(d->parent ? d->parent->Widget() : d->parentWindow);
    WatchWidget();
    InitWidget();
}

void TControl::WatchWidget() {
    d->watch = new WidgetWatch(d->widget, this);
}

void TControl::WidgetDestroyed() {
    d->widget = nullptr;
    d->watch = nullptr;
    d->parentWindow = nullptr;
}

void TControl::InitWidget() {
    ApplyGeometry();
    ApplyFont();
    ApplyColor();
    ApplyCaption();
    ApplyNames();
    d->widget->setVisible(d->visible);
}

void TControl::SetName(const String& name) {
    TComponent::SetName(name);
    if (d->widget)
        ApplyNames();
}

const String& TControl::AccessibleName() const {
    return d->accessibleName;
}

const String& TControl::AccessibleDescription() const {
    return d->accessibleDescription;
}

String TControl::DescriptionForReaders() const {
    return d->accessibleDescription;
}

void TControl::SetAccessibleName(const String& name) {
    d->accessibleName = name;
    if (d->widget)
        ApplyNames();
}

void TControl::SetAccessibleDescription(const String& description) {
    d->accessibleDescription = description;
    if (d->widget)
        ApplyNames();
}

void TControl::ApplyNames() {
    d->widget->setObjectName(ToQString(Name()));
    d->widget->setAccessibleName(ToDisplayText(d->accessibleName));
    d->widget->setAccessibleDescription(ToDisplayText(DescriptionForReaders()));
}

double TControl::TextScale() const {
    return d->parent ? d->parent->TextScale() : 1.0;
}

int TControl::Scaled(int stored) const {
    return static_cast<int>(std::lround(stored * TextScale()));
}

int TControl::Left() const {
    return d->left;
}

int TControl::Top() const {
    return d->top;
}

int TControl::Width() const {
    return d->width;
}

int TControl::Height() const {
    return d->height;
}

TAnchors TControl::Anchors() const {
    return d->anchors;
}

void TControl::SetAnchors(TAnchors anchors) {
    d->anchors = anchors;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    d->left = left;
    d->top = top;
    d->width = width;
    d->height = height;
    if (d->widget)
        ApplyGeometry();
}

void TControl::StoreBounds(int left, int top, int width, int height) {
    d->left = left;
    d->top = top;
    d->width = width;
    d->height = height;
}

// Places are stored from the left; a right-to-left layout takes them from the
// right edge of the parent, as a Qt layout mirrors its items.
void TControl::ApplyGeometry() {
    const QRect stored(Scaled(d->left), Scaled(d->top), Scaled(d->width), Scaled(d->height));
    const QWidget* parent = d->widget->parentWidget();
    d->widget->setGeometry(
        d->parent && parent && !d->widget->isWindow()
            ? QStyle::visualRect(parent->layoutDirection(), parent->rect(), stored)
            : stored);
}

bool TControl::FontFromHost() const {
    return d->parentFont && (d->parent ? d->parent->FontFromHost() : d->parentWindow != nullptr);
}

bool TControl::ColorFromHost() const {
    return (d->parentColor || IsSystemColor(d->color)) &&
           (d->parent ? d->parent->ColorFromHost() : d->parentWindow != nullptr);
}

const TFont& TControl::Font() const {
    return d->parentFont && d->parent ? d->parent->Font() : d->font;
}

bool TControl::ParentFont() const {
    return d->parentFont;
}

void TControl::SetFont(const TFont& font) {
    d->font = font;
    d->parentFont = false;
    if (d->widget)
        ApplyFont();
}

void TControl::SetParentFont(bool parentFont) {
    if (!parentFont && d->parentFont)
        d->font = Font();
    d->parentFont = parentFont;
    if (d->widget)
        ApplyFont();
}

void TControl::ApplyFont() {
    d->widget->setFont(FontFromHost() ? QFont() : ToQFont(Font())); // QFont(): the host's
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
    QPalette palette = d->widget->palette();
    auto on = [&](QPalette::ColorRole background) {
        return IsSystemColor(color) ? ReadableOn(text, palette.color(background)) : text;
    };
    const QColor caption = on(QPalette::Window);
    palette.setColor(QPalette::WindowText, caption);
    palette.setColor(QPalette::ButtonText, caption);
    palette.setColor(QPalette::Text, on(QPalette::Base));
    d->widget->setPalette(palette);
}

TColor TControl::Color() const {
    return d->color;
}

bool TControl::ParentColor() const {
    return d->parentColor;
}

void TControl::SetColor(TColor color) {
    d->color = color;
    d->parentColor = false;
    if (d->widget)
        ApplyColor();
}

void TControl::SetParentColor(bool parentColor) {
    d->parentColor = parentColor;
    if (d->widget)
        ApplyColor();
}

void TControl::ApplyColor() {
    if (!d->parentColor && !ColorFromHost()) {
        QPalette palette = d->widget->palette();
        palette.setColor(QPalette::Window, ToQColor(d->color));
        d->widget->setPalette(palette);
        d->widget->setAutoFillBackground(true);
    }
    ApplyTextColor();
}

const String& TControl::Caption() const {
    return d->caption;
}

void TControl::SetCaption(const String& caption) {
    if (caption == d->caption)
        return;
    d->caption = caption;
    if (d->widget)
        ApplyCaption(); // Qt tells screen readers of the new text
}

bool TControl::Visible() const {
    return d->visible;
}

void TControl::SetVisible(bool visible) {
    d->visible = visible;
    if (d->widget)
        d->widget->setVisible(visible);
}

void TControl::Fire(const TNotifyEvent& handler) {
    if (!d->going && handler)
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
        LaterWork().push_back([this, handler, alive = QPointer<QWidget>(d->widget)] {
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
