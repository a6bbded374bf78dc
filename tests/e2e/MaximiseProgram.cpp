// SPDX-License-Identifier: MIT
// The real main window on whatever platform Qt is given (a Wayland compositor or
// an X display with a window manager in the tests): it is maximised, as the
// frame's maximise button or the desktop asks, works while so (Add strings,
// Save), is restored, goes full screen and back, each asked for by the program
// and by the window system, and ends through Exit. Each restore gives back the
// size the window had, and under X11 its place too. The exit code is 0 when
// all of it went as a user expects; the compositor ending the program for a
// protocol error gives Qt's own failure instead.

#include "Checks.h"
#include "main.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TPanel.h>
#include <qvcombobox/TSpeedButton.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

using namespace qv;

namespace {

using checks::Expect;

// Waits, running the event loop, until the condition holds or five seconds
// have gone; what follows checks the outcome.
template <class Condition> void WaitUntil(Condition condition) {
    (void)QTest::qWaitFor(condition, 5000);
}

bool PlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

// Who asks for a state: the program through its widget, or the window system
// (the frame's buttons, the desktop), which the widget only hears of.
enum class Asker { Program, WindowSystem };

void Ask(QWidget* window, Qt::WindowState state, Asker asker) {
    if (asker == Asker::WindowSystem)
        window->windowHandle()->setWindowStates(state);
    else if (state == Qt::WindowMaximized)
        window->showMaximized();
    else if (state == Qt::WindowFullScreen)
        window->showFullScreen();
    else
        window->showNormal();
}

// The waits run the event loop, so that the window system's answers arrive; a
// restore is given time to settle, so that a late resize is seen too.
void EnterAndLeave(QWidget* window, Qt::WindowState state, Asker asker, const char* name) {
    const QRect normal = window->geometry();
    Ask(window, state, asker);
    WaitUntil([&] { return (window->windowState() & state) && window->width() > normal.width(); });
    std::printf("%s: %dx%d (normal %dx%d at %d,%d)\n", name, window->width(), window->height(),
                normal.width(), normal.height(), normal.x(), normal.y());
    Expect(window->isVisible() && window->width() > normal.width(), "the window fills the screen");
    Ask(window, Qt::WindowNoState, asker);
    WaitUntil([&] { return !(window->windowState() & state) && window->geometry() == normal; });
    QTest::qWait(500);
    std::printf("%s, back: %dx%d at %d,%d\n", name, window->width(), window->height(),
                window->geometry().x(), window->geometry().y());
    Expect(window->isVisible() && !(window->windowState() & state), "the window is restored");
    Expect(window->size() == normal.size(), "the restored window has its own size again");
    if (PlacesWindows())
        Expect(window->geometry().topLeft() == normal.topLeft(),
               "the restored window is where it was");
}

void WorkWhileMaximised(QWidget* window) {
    window->showMaximized();
    WaitUntil([&] { return window->isMaximized(); });
    QTest::mouseClick(NativeWidget(fmMain->spbtAdd), Qt::LeftButton);
    QTest::mouseClick(NativeWidget(fmMain->spbtSave), Qt::LeftButton);
    QTest::qWait(300);
    Expect(fmMain->panInfo->Caption() == "Number of records: 7", "Add strings works maximised");
    Expect(QFileInfo::exists("test2.dat"), "Save works maximised");
    window->showNormal();
    WaitUntil([&] { return !window->isMaximized(); });
}

void Script(QWidget* window) {
    EnterAndLeave(window, Qt::WindowMaximized, Asker::Program, "maximised by the program");
    EnterAndLeave(window, Qt::WindowFullScreen, Asker::Program, "full screen by the program");
    EnterAndLeave(window, Qt::WindowMaximized, Asker::WindowSystem,
                  "maximised by the window system");
    EnterAndLeave(window, Qt::WindowFullScreen, Asker::WindowSystem,
                  "full screen by the window system");
    WorkWhileMaximised(window);
    QTest::mouseClick(NativeWidget(fmMain->spbtExit), Qt::LeftButton);
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->CreateForm(fmMain);
    QTimer::singleShot(1000, [] { Script(NativeWidget(fmMain)); });
    Application->Run();
    Expect(true, "Exit ends the event loop");
    return checks::ExitCode();
}
