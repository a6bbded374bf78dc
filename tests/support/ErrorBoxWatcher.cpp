// SPDX-License-Identifier: MIT
#include "ErrorBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Polls every 10 ms for an active modal message box. Such a box runs an event loop of its own, so
// the timer goes on firing while the code under test is blocked in it. What the box showed is
// recorded before it is dismissed.
ErrorBoxWatcher::ErrorBoxWatcher() : FTimer(new QTimer) {
    QObject::connect(FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer->start(10);
}

ErrorBoxWatcher::~ErrorBoxWatcher() {
    delete FTimer;
}

void ErrorBoxWatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    Box seen;
    seen.title = box->windowTitle().toStdString();
    seen.text = box->text().toStdString();
    seen.errorIcon = box->icon() == QMessageBox::Critical;
    for (QAbstractButton* button : box->buttons())
        seen.buttons.push_back(box->buttonRole(button) == QMessageBox::AcceptRole
                                   ? "OK:" + button->text().toStdString()
                                   : button->text().toStdString());
    FBoxes.push_back(seen);
    // Without a standard OK button the box is rejected, so that the blocked call still returns.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}
