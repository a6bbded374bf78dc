// SPDX-License-Identifier: MIT
#include "private/ResponsiveWork.h"

#include "private/LineHeads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qv {

namespace {

constexpr int StripHeight = 6;

bool waiting = false; // the GUI thread's, the only one that waits

// A thin progress bar along the foot of a window, over what lies there, made
// when first shown and gone with the work.
class ProgressStrip {
public:
    explicit ProgressStrip(QWidget* near) : FWindow(near ? near->window() : nullptr) {}
    ~ProgressStrip() { delete FBar; }
    ProgressStrip(const ProgressStrip&) = delete;
    ProgressStrip& operator=(const ProgressStrip&) = delete;

    void Show(double fraction) {
        if (!FWindow)
            return;
        if (!FBar)
            FBar = MakeBar();
        FBar->setGeometry(0, FWindow->height() - StripHeight, FWindow->width(), StripHeight);
        if (fraction < 0) {
            FBar->setRange(0, 0); // busy: how far cannot be told
        } else {
            FBar->setRange(0, 1000);
            FBar->setValue(int(fraction * 1000));
        }
    }

private:
    QProgressBar* MakeBar() {
        auto* bar = new QProgressBar(FWindow);
        bar->setTextVisible(false);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setAccessibleName(QStringLiteral("Progress"));
        bar->show();
        bar->raise();
        return bar;
    }

    QPointer<QWidget> FWindow;
    QPointer<QProgressBar> FBar;
};

// Holds the closes of windows asked for while work runs, and asks for them again
// once it is done, so that no window goes while the work still has to show its
// result. On X11 Qt counts the window manager's close as input, which waits in
// the queue with the keys and clicks; this holds the rest: a close by a timer's
// or a queued call's code, or by another window system.
class CloseHold : public QObject {
public:
    CloseHold() { qApp->installEventFilter(this); }
    ~CloseHold() override {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : FHeld)
            if (window)
                QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    }
    CloseHold(const CloseHold&) = delete;
    CloseHold& operator=(const CloseHold&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return false;
        if (!FHeld.contains(window))
            FHeld.append(window);
        event->ignore();
        return true;
    }

private:
    QList<QPointer<QWidget>> FHeld;
};

// The work on a thread of its own; joined on every way out.
class WorkThread {
public:
    WorkThread(const std::function<void()>& work, QObject* waker)
        : FThread([this, &work, waker] {
              try {
                  work();
              } catch (...) {
                  FError = std::current_exception();
              }
              FDone.store(true, std::memory_order_release);
              // An event for the waiting thread, whose wait it ends.
              QCoreApplication::postEvent(waker, new QEvent(QEvent::User));
          }) {}
    ~WorkThread() { Join(); }
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    bool Done() const { return FDone.load(std::memory_order_acquire); }
    // Throws what the work threw, once it is done.
    void Finish() {
        Join();
        if (FError)
            std::rethrow_exception(FError);
    }

private:
    void Join() {
        if (FThread.joinable())
            FThread.join();
    }

    std::atomic<bool> FDone{false};
    std::exception_ptr FError;
    std::thread FThread;
};

// Hands the pages of freed memory back to the system, around work on a thread
// of its own. The C library's allocator keeps what a thread frees for the
// arena of that thread, which the other threads do not draw from: what the
// window freed before the work (the lists' heads) would stay the process's
// while the work takes its own, and what the work freed on its thread while
// the window takes memory after it.
void ReleaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool CanWaitHere() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == qApp->thread() && !waiting;
}

// Serves every event but the user's input until `work` is done, its progress
// told to `watch` meanwhile.
void WaitFor(const WorkThread& work, const WorkProgress& progress,
             const ResponsiveWork::Watcher& watch) {
    const QScopedValueRollback<bool> nowWaiting(waiting, true);
    const CloseHold closes;
    QElapsedTimer clock;
    clock.start();
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout,
                     [&] { watch(progress.Fraction(), int(clock.elapsed())); });
    refresh.start(ResponsiveWork::RefreshEveryMs);
    // At least one pass, so that what waits is served whatever the work's length;
    // the work's end posts an event, so the last pass never waits long.
    do
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    while (!work.Done());
}

} // namespace

void ResponsiveWork::Run(QWidget* near, WorkProgress& progress, const std::function<void()>& work) {
    ProgressStrip strip(near);
    Run(progress, work, [&](double fraction, int elapsedMs) {
        if (elapsedMs >= ShownAfterMs)
            strip.Show(fraction);
    });
}

void ResponsiveWork::Run(WorkProgress& progress, const std::function<void()>& work,
                         const Watcher& watch) {
    LineHeads::DropAll();
    if (!CanWaitHere()) {
        work();
        return;
    }
    QObject waker;
    std::optional<WorkThread> thread;
    try {
        thread.emplace(work, &waker);
    } catch (const std::system_error&) {
        work(); // no thread to be had
        return;
    }
    ReleaseFreedMemory();
    WaitFor(*thread, progress, watch);
    thread->Finish();
    ReleaseFreedMemory();
}

bool ResponsiveWork::Waiting() {
    return waiting;
}

} // namespace qv
