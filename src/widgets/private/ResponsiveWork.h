// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Long work away from the GUI thread: while it runs, the window goes on
// painting and answering the window system, shows how far the work has got
// once it takes long, and keeps the user's input for afterwards.

#include "private/InternalExport.h"
#include "private/WorkProgress.h"

#include <functional>
#include <optional>

class QWidget;

namespace qv {

class QV_INTERNAL_EXPORT ResponsiveWork {
public:
    // Runs `work` on a thread of its own and waits here until it ends, serving
    // meanwhile every event but the user's input: paints, exposes, the window
    // manager's questions, timers. Keys and clicks stay in Qt's queue and come
    // after the work, in the order they were made; a window's close asked for
    // meanwhile is done after the work too. After half a
    // second a thin bar along the foot of `near`'s window shows what `progress`
    // tells. What `work` throws is thrown here. Outside the GUI thread of a
    // QApplication, with no thread to be had, or inside another such wait,
    // `work` runs here and now.
    static void Run(QWidget* near, WorkProgress& progress, const std::function<void()>& work);

    // Hears how far running work has got, every RefreshEveryMs while it runs
    // on the GUI thread: WorkProgress::Fraction() and the time since it began.
    using Watcher = std::function<void(double fraction, int elapsedMs)>;
    // Runs `work` as Run does, its progress told to `watch` in place of the bar
    // along a window's foot.
    static void Run(WorkProgress& progress, const std::function<void()>& work,
                    const Watcher& watch);
    // Work that ends sooner shows no progress.
    static constexpr int ShownAfterMs = 500;
    static constexpr int RefreshEveryMs = 50;

    // What `work(progress)` gives, run as Run does with a progress of its own.
    template <class Work> static auto Result(QWidget* near, const Work& work) {
        WorkProgress progress;
        std::optional<decltype(work(progress))> result;
        Run(near, progress, [&] { result.emplace(work(progress)); });
        return std::move(*result);
    }

    // Whether this thread is waiting for work now.
    static bool Waiting();
};

} // namespace qv
