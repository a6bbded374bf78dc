// SPDX-License-Identifier: MIT
#include <qvcombobox/TSpeedButton.h>

#include "private/ClassRegistration.h"
#include "private/QtConversions.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyleOption>
#include <qdrawutil.h>

namespace qv {

namespace {

// Draws and runs a small button that never takes the focus and can be clicked by mouse or by
// shortcut. TSpeedButton stores the flat setting and the shortcut, and passes them on once this
// widget exists. Both kinds of click end in the clicked signal, which CreateWidget connects to
// OnClick through FireWork. State() decides the look from the mouse, the flat setting and
// FDownByKeys, and painting follows it.
class SpeedButtonWidget : public QAbstractButton {
public:
    explicit SpeedButtonWidget(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt send the hover events on which event() repaints; without them the frame would
        // not follow the mouse.
        setAttribute(Qt::WA_Hover);
    }

    void SetFlat(bool flat) {
        FFlat = flat;
        update();
    }

    // Down wins over everything else. A button that is not flat is Hot even without the mouse over
    // it, so Up, drawn without a frame, is seen only on a flat one.
    TSpeedButton::State State() const {
        if (isDown() || FDownByKeys)
            return TSpeedButton::State::Down;
        return underMouse() || !FFlat ? TSpeedButton::State::Hot : TSpeedButton::State::Up;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const TSpeedButton::State state = State();
        if (state != TSpeedButton::State::Up)
            qDrawShadePanel(&painter, rect(), palette(), state == TSpeedButton::State::Down, 1);
        QRect textRect = rect();
        if (state == TSpeedButton::State::Down)
            textRect.translate(1, 1);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        if (e->type() == QEvent::Shortcut && ClickedByKeys(*static_cast<QShortcutEvent*>(e)))
            return true;
        return QAbstractButton::event(e);
    }

private:
    // Qt's own click by shortcut is animated: it comes 100 ms later, after
    // whatever else was waiting (a close), and drops the presses made
    // meanwhile. This one clicks at once, so every press counts, in the order
    // typed. A key held down is one press: its repeats, which would pile up
    // behind long work, are turned off here, where Qt tells the shortcut's id.
    bool ClickedByKeys(const QShortcutEvent& e) {
        // Ambiguous keys and keys other than the button's own are left to QAbstractButton.
        if (e.isAmbiguous() || e.key() != shortcut())
            return false;
        setShortcutAutoRepeat(e.shortcutId(), false);
        // A disabled button still consumes its shortcut but does not click.
        if (isEnabled())
            ClickShownDown();
        return true;
    }
    void ClickShownDown() {
        const QPointer<SpeedButtonWidget> alive(this);
        FDownByKeys = true;
        // Paints at once; update() would wait for the event loop, which the work started by
        // click() may hold up.
        repaint();
        // click() lets the button up before it emits clicked, so FDownByKeys is what keeps it
        // shown down meanwhile. A handler may destroy this widget, hence the check before any
        // member is touched again.
        click();
        if (!alive)
            return;
        FDownByKeys = false;
        update();
    }

    bool FFlat = false;
    bool FDownByKeys = false;
};

} // namespace

struct TSpeedButton::Private {
    bool flat = false;
    String shortCut;
};

TSpeedButton::TSpeedButton(TComponent* owner)
    : TControl(owner), d(KeepFields(std::make_unique<Private>())) {
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

bool TSpeedButton::Flat() const {
    return d->flat;
}

const String& TSpeedButton::ShortCut() const {
    return d->shortCut;
}

QWidget* TSpeedButton::CreateWidget(QWidget* parent) {
    auto* button = new SpeedButtonWidget(parent);
    button->SetFlat(d->flat);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { FireWork(OnClick); });
    return button;
}

void TSpeedButton::SetFlat(bool flat) {
    d->flat = flat;
    if (Widget())
        static_cast<SpeedButtonWidget*>(Widget())->SetFlat(flat);
}

TSpeedButton::State TSpeedButton::ButtonState() const {
    // Without a window the state is Up, even when the button is not flat.
    return Widget() ? static_cast<SpeedButtonWidget*>(Widget())->State() : State::Up;
}

void TSpeedButton::SetShortCut(const String& keys) {
    d->shortCut = keys;
    if (Widget())
        ApplyShortCut();
}

void TSpeedButton::ApplyCaption() {
    static_cast<QAbstractButton*>(Widget())->setText(
        CaptionText(Caption(), Widget()->layoutDirection()));
    // Setting the text can overwrite the shortcut with one taken from the text, and the tooltip
    // contains the text, so both are set again after it.
    ApplyShortCut();
}

namespace {
// A shortcut given in Qt's portable text, and as this desktop shows it.
QKeySequence KeysOf(const String& text) {
    return QKeySequence(ToQString(text), QKeySequence::PortableText);
}
QString Shown(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}
} // namespace

String TSpeedButton::DescriptionForReaders() const {
    const String keys = FromQString(Shown(KeysOf(d->shortCut)));
    String description = AccessibleDescription();
    // "Saves the file" with Ctrl+S gives "Saves the file. Shortcut: Ctrl+S"; without a description
    // it is just "Shortcut: Ctrl+S".
    if (!keys.empty())
        description += (description.empty() ? "" : ". ") + String("Shortcut: ") + keys;
    return description;
}

void TSpeedButton::ApplyShortCut() {
    auto* button = static_cast<QAbstractButton*>(Widget());
    const QKeySequence keys = KeysOf(d->shortCut);
    button->setShortcut(keys);
    const QString shown = Shown(keys);
    // Text "Save" with Ctrl+S shows "Save (Ctrl+S)"; without a shortcut there is no tooltip.
    button->setToolTip(shown.isEmpty() ? QString()
                                       : QStringLiteral("%1 (%2)").arg(button->text(), shown));
    ApplyNames();
}

template <> void RegisterClass<TSpeedButton>(ClassRegistry& r) {
    r.Register<TSpeedButton, TControl>({{"Flat", FormValues::BoolSetter(&TSpeedButton::SetFlat)}});
}

} // namespace qv
