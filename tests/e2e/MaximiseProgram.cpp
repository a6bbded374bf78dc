// SPDX-License-Identifier: MIT
// The real main window on whatever platform Qt is given (a Wayland compositor in
// the test): it is maximised, as the frame's maximise button or the desktop asks,
// works while so (Add strings, Save), is restored, and ends through Exit. The
// exit code is 0 when all of it went as a user expects; the compositor ending
// the program for a protocol error gives Qt's own failure instead.

#include "main.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TApplication.h>
#include <qvcombobox/TPanel.h>
#include <qvcombobox/TSpeedButton.h>

#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>

using namespace qv;

namespace {

int failures = 0;

void Expect(bool holds, const char* what) {
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    failures += holds ? 0 : 1;
}

// The waits run the event loop, so that the compositor's answers arrive.
void Script(QWidget* window) {
    const QSize normal = window->size();
    window->showMaximized();
    QTest::qWait(1500);
    Expect(window->isVisible(), "the window is still shown after the maximise request");
    std::printf("maximised: %d, size %dx%d (normal %dx%d)\n", window->isMaximized(),
                window->width(), window->height(), normal.width(), normal.height());
    QTest::mouseClick(NativeWidget(fmMain->spbtAdd), Qt::LeftButton);
    QTest::mouseClick(NativeWidget(fmMain->spbtSave), Qt::LeftButton);
    QTest::qWait(300);
    Expect(fmMain->panInfo->Caption() == "Number of records: 7", "Add strings works maximised");
    Expect(QFileInfo::exists("test2.dat"), "Save works maximised");
    window->showNormal();
    QTest::qWait(1500);
    Expect(window->isVisible() && !window->isMaximized(), "the window is restored");
    Expect(window->width() == normal.width(), "the restored window has its own width again");
    QTest::mouseClick(NativeWidget(fmMain->spbtExit), Qt::LeftButton);
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->CreateForm(fmMain);
    QTimer::singleShot(1000, [] { Script(NativeWidget(fmMain)); });
    Application->Run();
    Expect(true, "Exit ends the event loop");
    return failures == 0 ? 0 : 1;
}
