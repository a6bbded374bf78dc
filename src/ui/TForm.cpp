// SPDX-License-Identifier: MIT
#include <qvcombobox/TForm.h>

#include "private/Announcer.h"
#include "private/ClassRegistration.h"
#include "private/FocusFrame.h"
#include "private/FormBuilder.h"
#include "private/FormParser.h"
#include "private/QtConversions.h"
#include "private/TextConversions.h"
#include <qvcombobox/FormValues.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMoveEvent>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace qv {

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm& form) : FForm(form) {}

protected:
    // A window that is to fill the screen (asked for by the program, or by the
    // frame's maximise button) drops its constraints at once, before the
    // desktop gives it the new size: a Wayland compositor ends a program whose
    // maximised window keeps another size. On Wayland the window is restored
    // only once the compositor has said so (until then the window must keep the
    // maximised size); elsewhere at once.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (FWatchingState || !windowHandle())
            return;
        FWatchingState = true;
        connect(windowHandle(), &QWindow::windowStateChanged, this, [this] {
            if (FForm.FillsScreen() || !StatesAreConfigured())
                FForm.WindowStateChanged();
        });
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            FForm.WindowStateChanged();
    }
    static bool StatesAreConfigured() {
        return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        FForm.KeepNormalGeometry();
        FForm.FramePlaced();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        FForm.KeepNormalGeometry();
        FForm.ClientResized(event->size().width(), event->size().height());
    }
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        FForm.Closed();
    }

private:
    TForm& FForm;
    bool FWatchingState = false;
};

namespace {

// What screen readers see of a form: a window named by its caption, whose
// children are its controls less the decoration, which has nothing to read,
// and less what is hidden (an announcer that has said nothing yet).
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
    int childCount() const override { return static_cast<int>(Readable().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = Readable();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(Readable().indexOf(child));
    }

private:
    // Hidden is what was hidden itself: a form's controls are there before the
    // form is shown.
    static bool IsReadable(QObject* child) {
        auto* widget = qobject_cast<QWidget*>(child);
        const bool hidden = widget && !widget->isVisibleTo(widget->parentWidget());
        return !child->property(DecorationProperty).toBool() && !hidden;
    }
    QList<QAccessibleInterface*> Readable() const {
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && IsReadable(child->object()))
                children << child;
        }
        return children;
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object) {
    auto* form = dynamic_cast<FormWidget*>(object);
    return form ? new FormAccessible(form) : nullptr;
}

// However large the stored size and the font's scale, a window asks for no
// more pixels a side than the largest size a description may give: its
// backing store stays within 256 MiB.
int WindowExtent(int pixels) {
    return std::clamp(pixels, 0, FormValues::ExtentRange.max);
}

// The frame a window is taken to have until the desktop has framed it.
constexpr QMargins NominalFrame(4, 23, 4, 4);

// Where a frame goes to lie wholly on the screen, moved no further than it
// must; one larger than the screen keeps its top left corner on it.
QPoint WithinScreen(const QRect& frame, const QRect& screen) {
    const int x =
        std::max(std::min(frame.x(), screen.x() + screen.width() - frame.width()), screen.x());
    const int y =
        std::max(std::min(frame.y(), screen.y() + screen.height() - frame.height()), screen.y());
    return {x, y};
}

// The screen a frame is on: the one under its centre, else the one the window
// was made on (a stored place off every screen).
const QScreen* ScreenOf(const QRect& frame, const QWidget* window) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    return screen ? screen : window->screen();
}

QMargins FrameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    return frame.isNull() ? NominalFrame : frame;
}

// A window opens wholly on the screen it is on, whatever the scale: its stored
// place is kept where its frame fits and moved in where it does not.
void KeepOnScreen(QWidget* window, const QMargins& frame) {
    const QRect outer(window->pos(), window->size().grownBy(frame)); // pos() is the frame's
    const QScreen* screen = ScreenOf(outer, window);
    if (!screen)
        return;
    const QPoint place = WithinScreen(outer, screen->availableGeometry());
    if (place != outer.topLeft())
        window->move(place);
}

} // namespace

struct TForm::Private {
    FormPublished published;
    std::function<void()> closedHandler;
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    int clientWidth = 0, clientHeight = 0;
    double scale = 0;
    QRect normalGeometry;     // the client area's place and size, in the normal state
    bool returning = false;   // back from filling the screen, not yet heard of in the normal state
    bool framePlaced = false; // kept on the screen with the frame the desktop gave it
    QPointer<Announcer> announcer;
};

TForm::TForm(TComponent* owner) : TWinControl(owner), d(KeepFields(std::make_unique<Private>())) {
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    SetVisible(false);
}

TForm::~TForm() = default;

void TForm::SetClosedHandler(std::function<void()> handler) {
    d->closedHandler = std::move(handler);
}

int TForm::MinWidth() const {
    return d->minWidth;
}

int TForm::MaxWidth() const {
    return d->maxWidth;
}

int TForm::MinHeight() const {
    return d->minHeight;
}

int TForm::MaxHeight() const {
    return d->maxHeight;
}

FormPublished& TForm::Published() {
    return d->published;
}

void TForm::PublishMethod(const String& name, TNotifyEvent method) {
    d->published.AddMethod(name, std::move(method));
}

QWidget* TForm::CreateWidget(QWidget*) {
    static const bool readersSeeForms = (QAccessible::installFactory(&FormAccessibleFactory), true);
    (void)readersSeeForms;
    auto* widget = new FormWidget(*this);
    widget->setAttribute(Qt::WA_QuitOnClose, false);
    new FocusFrame(widget);
    return widget;
}

void TForm::InitWidget() {
    d->clientWidth = ClientWidth();
    d->clientHeight = ClientHeight();
    TWinControl::InitWidget();
    ApplyConstraints();
    Widget()->setFocusPolicy(Qt::NoFocus);
}

double TForm::TextScale() const {
    if (d->scale == 0) {
        const int height = TextHeight(Font());
        d->scale = height == 13 ? 1.0 : height / 13.0;
    }
    return d->scale;
}

void TForm::ApplyGeometry() {
    d->clientWidth = ClientWidth();
    d->clientHeight = ClientHeight();
    Widget()->resize(WindowExtent(Scaled(d->clientWidth)), WindowExtent(Scaled(d->clientHeight)));
    Widget()->move(Left(), Top());
    if (!FillsScreen())
        KeepOnScreen(Widget(), FrameOf(Widget()));
}

// Once the desktop has framed the window, its own frame decides what fits.
void TForm::FramePlaced() {
    const QWindow* window = Widget()->windowHandle();
    if (d->framePlaced || !ShownNormal() || window->frameMargins().isNull())
        return;
    d->framePlaced = true;
    KeepOnScreen(Widget(), window->frameMargins());
}

void TForm::ApplyCaption() {
    Widget()->setWindowTitle(ToDisplayText(Caption()));
}

void TForm::SetConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight) {
    d->minWidth = minWidth;
    d->maxWidth = maxWidth;
    d->minHeight = minHeight;
    d->maxHeight = maxHeight;
    if (Widget())
        ApplyConstraints();
}

bool TForm::FillsScreen() const {
    const QWindow* window = Widget()->windowHandle();
    return window && (window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool TForm::ShownNormal() const {
    const QWindow* window = Widget()->windowHandle();
    return window && window->isVisible() && window->windowStates() == Qt::WindowNoState &&
           (Widget()->windowState() & ~Qt::WindowActive) == Qt::WindowNoState;
}

// A window in the normal state keeps where it is. The first news of it after a
// return from filling the screen puts it back where it was, should the desktop
// have put it elsewhere: openbox brings a window whose constraints changed
// while it filled the screen back to the screen's corner.
void TForm::KeepNormalGeometry() {
    if (!ShownNormal())
        return;
    const QRect now = Widget()->geometry();
    if (d->returning && now != d->normalGeometry) {
        d->returning = false;
        ReturnToNormalGeometry();
        return;
    }
    d->returning = false;
    d->normalGeometry = now;
}

void TForm::ReturnToNormalGeometry() {
    Widget()->setGeometry(d->normalGeometry);
}

// Back from filling the screen, the window takes the size it had before it is
// held to its constraints again: held first, it would keep the screen's height
// (within its constraints) whatever the desktop gives back.
void TForm::WindowStateChanged() {
    if (!FillsScreen() && d->normalGeometry.isValid()) {
        d->returning = true;
        ReturnToNormalGeometry();
    }
    ApplyConstraints();
}

void TForm::ApplyConstraints() {
    const bool fills = FillsScreen();
    auto client = [this, fills](int outer, int frame, int none) {
        return outer > 0 && !fills ? WindowExtent(Scaled(outer - frame)) : none;
    };
    Widget()->setMinimumSize(client(d->minWidth, FrameWidth, 0),
                             client(d->minHeight, FrameHeight, 0));
    Widget()->setMaximumSize(client(d->maxWidth, FrameWidth, QWIDGETSIZE_MAX),
                             client(d->maxHeight, FrameHeight, QWIDGETSIZE_MAX));
}

void TForm::ClientResized(int width, int height) {
    const double s = TextScale();
    const int w = static_cast<int>(std::lround(width / s));
    const int h = static_cast<int>(std::lround(height / s));
    const int dw = w - d->clientWidth, dh = h - d->clientHeight;
    d->clientWidth = w;
    d->clientHeight = h;
    StoreBounds(Left(), Top(), w + FrameWidth, h + FrameHeight);
    if (dw != 0 || dh != 0)
        AlignControls(dw, dh);
}

void TForm::Announce(const String& text) {
    if (!d->announcer)
        d->announcer = new Announcer(Handle());
    d->announcer->Announce(ToQString(text));
}

void TForm::Show() {
    HandleNeeded();
    ApplyTabOrder();
    SetVisible(true);
    Widget()->raise();
    Widget()->activateWindow();
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::Close() {
    if (Widget())
        Widget()->close();
}

void TForm::Closed() {
    SetVisible(false);
    if (d->closedHandler)
        d->closedHandler();
}

void TForm::DoCreate() {
    Fire(OnCreate);
}

void TForm::LoadDescription(const String& text) {
    FormBuilder(*this, d->published).Build(ParseForm(text));
}

template <> void RegisterClass<TForm>(ClassRegistry& r) {
    using namespace FormValues;
    auto constraint = [](int which) {
        return RangedSetter<TForm>(ExtentRange, [which](TForm* f, int v) {
            int c[4] = {f->MinWidth(), f->MaxWidth(), f->MinHeight(), f->MaxHeight()};
            c[which] = v;
            f->SetConstraints(c[0], c[1], c[2], c[3]);
        });
    };
    r.Register<TForm, TWinControl>({{"Constraints.MinWidth", constraint(0)},
                                    {"Constraints.MaxWidth", constraint(1)},
                                    {"Constraints.MinHeight", constraint(2)},
                                    {"Constraints.MaxHeight", constraint(3)},
                                    {"PixelsPerInch", Ignored()},
                                    {"TextHeight", Ignored()},
                                    {"OldCreateOrder", Ignored()},
                                    {"OnCreate", EventSetter(&TForm::OnCreate)}},
                                   ClassRegistry::Creation::Never);
}

} // namespace qv
