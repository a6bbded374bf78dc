// SPDX-License-Identifier: MIT
// The real main window shown on whatever display and scale Qt is given (an X
// display with a window manager in the test): once the desktop has framed it,
// its frame lies wholly on its screen, and when the stored place fits, the
// frame is there. Prints what it measured; the exit code is 0 when all held.
// Usage: placement_program [LEFT TOP]: the place the frame is to keep

#include "Checks.h"
#include "main.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TApplication.h>

#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace qv;

namespace {

using checks::Expect;

void Measure(QWidget* window, std::optional<QPoint> kept) {
    (void)QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, 5000);
    QTest::qWait(500); // a late move would show now
    const QRect frame = window->frameGeometry();
    const QRect screen = window->screen()->availableGeometry();
    std::printf("scale %g: frame %dx%d at %d,%d, screen %dx%d at %d,%d\n",
                window->devicePixelRatio(), frame.width(), frame.height(), frame.x(), frame.y(),
                screen.width(), screen.height(), screen.x(), screen.y());
    Expect(!window->windowHandle()->frameMargins().isNull(), "the desktop framed the window");
    Expect(screen.contains(frame), "the frame lies wholly on the screen");
    if (kept)
        Expect(frame.topLeft() == *kept, "the frame is at its stored place");
    window->close();
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    std::optional<QPoint> kept;
    if (argc == 3)
        kept = QPoint(std::atoi(argv[1]), std::atoi(argv[2]));
    Application->CreateForm(fmMain);
    QTimer::singleShot(0, [kept] { Measure(NativeWidget(fmMain), kept); });
    Application->Run();
    return checks::ExitCode();
}
