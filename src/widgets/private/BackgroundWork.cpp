// SPDX-License-Identifier: MIT
#include "private/BackgroundWork.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimerEvent>

#include <mutex>
#include <system_error>

namespace qv {

namespace {

constexpr QEvent::Type WorkEnded = QEvent::User;

} // namespace

// What the work's thread and its owner share: the thread tells its end to the
// owner only while there is one.
struct BackgroundWork::Shared {
    std::function<void(WorkProgress&)> work;
    WorkProgress progress;
    std::exception_ptr error;
    std::mutex told;
    BackgroundWork* owner = nullptr; // under `told`

    void Run() {
        try {
            work(progress);
        } catch (...) {
            error = std::current_exception();
        }
        work = nullptr; // what the work held goes with it, on its thread
        const std::lock_guard lock(told);
        if (owner) // its owner's posted events go with it
            QCoreApplication::postEvent(owner, new QEvent(WorkEnded));
    }
};

BackgroundWork::BackgroundWork() = default;

BackgroundWork::~BackgroundWork() {
    if (FShared) {
        const std::lock_guard lock(FShared->told);
        FShared->owner = nullptr;
    }
    if (FThread.joinable())
        FThread.detach(); // it holds its Shared, and tells no one
}

void BackgroundWork::Start(std::function<void(WorkProgress&)> work, ResponsiveWork::Watcher watch,
                           Done done) {
    auto shared = std::make_shared<Shared>();
    shared->work = std::move(work);
    shared->owner = this;
    FWatch = std::move(watch);
    FDone = std::move(done);
    FShared = shared;
    FStarted = QDateTime::currentMSecsSinceEpoch();
    FTimer = startTimer(ResponsiveWork::RefreshEveryMs);
    try {
        FThread = std::thread([shared] { shared->Run(); });
    } catch (const std::system_error&) {
        shared->Run(); // no thread to be had: its end is told all the same
    }
}

bool BackgroundWork::event(QEvent* event) {
    if (event->type() != WorkEnded)
        return QObject::event(event);
    Finish();
    return true;
}

void BackgroundWork::timerEvent(QTimerEvent* event) {
    if (event->timerId() != FTimer || !FShared || !FWatch)
        return;
    FWatch(FShared->progress.Fraction(), int(QDateTime::currentMSecsSinceEpoch() - FStarted));
}

// The work has ended: its thread is past its last touch of anything shared.
void BackgroundWork::Finish() {
    if (FThread.joinable())
        FThread.join();
    killTimer(FTimer);
    FTimer = 0;
    const std::exception_ptr error = FShared->error;
    FShared.reset();
    FWatch = nullptr;
    const Done done = std::exchange(FDone, nullptr);
    done(error);
}

} // namespace qv
