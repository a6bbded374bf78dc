// SPDX-License-Identifier: MIT
#include "private/BackgroundWork.h"

#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace qv;

namespace {

// Work that waits until `ready` is set, or gives up after half a minute.
void WaitUntil(const std::atomic<bool>& ready) {
    for (int ms = 0; !ready.load() && ms < 30000; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Serves events until `done` is set.
void ServeUntil(const bool& done) {
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

// The work runs on a thread of its own while this one's events are served, its
// progress heard here as it goes and its end told here, with what it threw.
TEST(BackgroundWork, RunsAwayWhileEventsAreServedAndTellsItsEndHere) {
    BackgroundWork work;
    std::atomic<bool> ready = false;
    std::thread::id ranOn, doneOn;
    double heard = -2;
    bool done = false;
    std::exception_ptr thrown;
    work.Start(
        [&](WorkProgress& progress) {
            ranOn = std::this_thread::get_id();
            progress.Begin(4);
            progress.Advance(1);
            WaitUntil(ready);
            throw EInvalidOperation("thrown by the work");
        },
        [&](double fraction, int) {
            heard = fraction;
            ready = true; // heard here while the work waits
        },
        [&](std::exception_ptr error) {
            doneOn = std::this_thread::get_id();
            thrown = error;
            done = true;
        });
    EXPECT_TRUE(work.Running());
    ServeUntil(done);
    EXPECT_FALSE(work.Running());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(heard, 0.25);
    ASSERT_TRUE(thrown);
    try {
        std::rethrow_exception(thrown);
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "thrown by the work");
    }
}

// An owner that goes while its work runs lets the work go: the work ends on its
// thread with what it holds, and tells nothing to anyone.
TEST(BackgroundWork, AnOwnerThatGoesLetsTheWorkEndOnItsOwn) {
    auto ready = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    bool told = false;
    {
        BackgroundWork work;
        work.Start(
            [ready, ended](WorkProgress&) {
                WaitUntil(*ready);
                *ended = true;
            },
            [&](double, int) { told = true; }, [&](std::exception_ptr) { told = true; });
    }
    *ready = true;
    WaitUntil(*ended);
    EXPECT_TRUE(ended->load());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}
