// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Long work that the GUI thread does not wait for: it runs on a thread of its
// own while the event loop goes on, user input included; how far it has got is
// told on the GUI thread as it goes, and its end is told there too. Whoever
// owns it may go at any time: the work's thread then ends on its own, its
// result dropped, and tells nothing to anyone.

#include "private/ResponsiveWork.h"
#include "private/WorkProgress.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace qv {

class BackgroundWork : public QObject {
public:
    // Hears the end of the work, with what it threw (null when it threw nothing).
    using Done = std::function<void(std::exception_ptr error)>;

    BackgroundWork();
    // Lets a running work go: its thread holds what it needs and ends on its
    // own; neither its watcher nor its end is told any more.
    ~BackgroundWork() override;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Whether a work is running, or has ended and not been told yet.
    bool Running() const { return FShared != nullptr; }
    // Starts `work` on a thread of its own, this one's only: `watch` hears its
    // progress every ResponsiveWork::RefreshEveryMs, and `done` its end, both on
    // the thread that starts it, once control is back in its event loop. With
    // no thread to be had, the work runs here and now, its end told later all
    // the same. Not while Running().
    void Start(std::function<void(WorkProgress&)> work, ResponsiveWork::Watcher watch, Done done);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Shared;
    void Finish();

    std::shared_ptr<Shared> FShared;
    std::thread FThread;
    ResponsiveWork::Watcher FWatch;
    Done FDone;
    int FTimer = 0;
    qint64 FStarted = 0;
};

} // namespace qv
