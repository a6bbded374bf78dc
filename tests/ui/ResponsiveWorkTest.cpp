// SPDX-License-Identifier: MIT
#include "private/ResponsiveWork.h"

#include "ExpectRaises.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

using namespace qv;

namespace {

// Work that waits until `ready` is set by the event loop, or gives up after half
// a minute, when the loop serves nothing while work runs.
void WaitUntil(const std::atomic<bool>& ready) {
    for (int ms = 0; !ready.load() && ms < 30000; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Asks for `call` from the event loop, as a queued signal would.
template <class Call> void Later(QObject* context, Call call) {
    QMetaObject::invokeMethod(context, call, Qt::QueuedConnection);
}

} // namespace

// The work runs on a thread of its own, and the event loop goes on meanwhile:
// a call queued by the window system or a timer runs while the work waits for it.
TEST(ResponsiveWork, EventsAreServedWhileTheWorkRuns) {
    QWidget window;
    std::atomic<bool> served = false;
    Later(&window, [&] { served = ResponsiveWork::Waiting(); });
    std::thread::id workThread;
    const int result = ResponsiveWork::Result(&window, [&](WorkProgress&) {
        workThread = std::this_thread::get_id();
        WaitUntil(served);
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_FALSE(ResponsiveWork::Waiting());
}

TEST(ResponsiveWork, WhatTheWorkRaisesIsRaisedHere) {
    WorkProgress progress;
    ExpectRaises<EFOpenError>(
        [&] {
            ResponsiveWork::Run(nullptr, progress,
                                [] { throw EFOpenError(Format(Msg::FOpenError, {"test.dat"})); });
        },
        "Cannot open file test.dat");
}

// A close that the window asks for while work runs waits for the work, whose
// result the window still shows; then the window closes.
TEST(ResponsiveWork, AWindowClosesAfterTheWork) {
    QWidget window;
    window.show();
    std::atomic<bool> closeAsked = false;
    Later(&window, [&] {
        window.close();
        closeAsked = true;
    });
    WorkProgress progress;
    ResponsiveWork::Run(&window, progress, [&] { WaitUntil(closeAsked); });
    const bool shownAtTheEnd = window.isVisible();
    QApplication::processEvents();
    EXPECT_TRUE(shownAtTheEnd) << "closed while the work ran";
    EXPECT_FALSE(window.isVisible()) << "the close was lost";
}

// Work asked for from inside a wait runs there at once, on the thread that asks.
TEST(ResponsiveWork, WorkWithinAWaitRunsAtOnce) {
    std::atomic<bool> nestedRan = false;
    std::thread::id nestedThread;
    Later(qApp, [&] {
        WorkProgress progress;
        ResponsiveWork::Run(nullptr, progress, [&] { nestedThread = std::this_thread::get_id(); });
        nestedRan = true;
    });
    WorkProgress progress;
    ResponsiveWork::Run(nullptr, progress, [&] { WaitUntil(nestedRan); });
    EXPECT_EQ(nestedThread, std::this_thread::get_id());
}

// How far the work has got is shown in its window while it runs, and the bar
// goes with the work.
TEST(ResponsiveWork, ProgressIsShownInTheWindowOfLongWork) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    std::atomic<bool> seen = false;
    QRect placed;
    int value = -1;
    QTimer watch; // the bar appears after a while; watch until it does
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* bar = window.findChild<QProgressBar*>(); bar && bar->maximum() > 0) {
            placed = bar->geometry();
            value = bar->value();
            seen = true;
        }
    });
    watch.start(10);
    WorkProgress progress;
    ResponsiveWork::Run(&window, progress, [&] {
        progress.Begin(4);
        progress.Advance(1);
        WaitUntil(seen);
    });
    EXPECT_EQ(value, 250);
    EXPECT_EQ(placed.bottom(), window.height() - 1) << "along the foot of the window";
    EXPECT_EQ(placed.width(), window.width());
    EXPECT_EQ(window.findChild<QProgressBar*>(), nullptr);
}
