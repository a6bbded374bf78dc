// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// How far a box's long work has got, shown inside the box only: a thin line
// along the box's own bottom edge once the work takes long, over nothing of
// the window around it; and told as a percentage to whoever listens (the Qt
// face's progressChanged()), only when it rises.

#include <QPointer>

#include <functional>

class QWidget;

namespace qv {

class BoxProgress {
public:
    // Hears the percentage done, 0 to 100.
    using Teller = std::function<void(int percent)>;
    BoxProgress(QWidget* box, Teller tell);
    // The line goes with the work.
    ~BoxProgress();
    BoxProgress(const BoxProgress&) = delete;
    BoxProgress& operator=(const BoxProgress&) = delete;

    // What the work tells after `elapsedMs`: the share done from 0 to below 1,
    // or -1 while it cannot be told (told to none, and shown as a line that
    // runs to and fro).
    void Update(double fraction, int elapsedMs);
    // The work is over: 100 is told.
    void End();

    // The height of the line, in pixels.
    static constexpr int LineHeight = 3;

private:
    QPointer<QWidget> FBox;
    QPointer<QWidget> FLine;
    Teller FTell;
    int FTold = -1;
};

} // namespace qv
