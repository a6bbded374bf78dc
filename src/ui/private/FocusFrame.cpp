// SPDX-License-Identifier: MIT
#include "private/FocusFrame.h"

#include "private/QtConversions.h"

#include <QApplication>
#include <QPainter>

namespace qv {

namespace {

// The contrast a mark of focus needs against what it is drawn on.
constexpr double FocusContrast = 3.0;

// The control's widget that holds `widget` (a combo box's field, a list's
// viewport), or null when no control that takes the focus does.
QWidget* ControlOf(QWidget* widget, const QWidget* window) {
    for (; widget && widget != window; widget = widget->parentWidget())
        if (widget->property(TakesFocusProperty).toBool())
            return widget;
    return nullptr;
}

} // namespace

FocusFrame::FocusFrame(QWidget* window) : QFocusFrame(window), FWindow(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty(DecorationProperty, true); // nothing for screen readers to read
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusFrame::Follow(QWidget* focused) {
    QWidget* control =
        focused && focused->window() == FWindow ? ControlOf(focused, FWindow) : nullptr;
    if (control != widget())
        setWidget(control);
}

void FocusFrame::paintEvent(QPaintEvent*) {
    const QWidget* under =
        parentWidget(); // where the control lies, as QFocusFrame places the frame
    if (!widget() || !under || !under->isAncestorOf(widget()))
        return;
    const QColor background = under->palette().color(under->backgroundRole());
    const QColor color =
        StandingOut(widget()->palette().color(QPalette::Highlight), background, FocusContrast);
    QPainter painter(this);
    // The ring between this frame's edge and the control's, whatever the style's margins.
    const QRect inner(widget()->mapTo(under, QPoint(0, 0)) - pos(), widget()->size());
    const QRegion ring = QRegion(rect()) - QRegion(inner);
    painter.setClipRegion(ring);
    painter.fillRect(rect(), color);
}

} // namespace qv
