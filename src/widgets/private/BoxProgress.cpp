// SPDX-License-Identifier: MIT
#include "private/BoxProgress.h"

#include "private/ResponsiveWork.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The line itself: a child of the box, in the box's own rect, that lets every
// mouse event through to the box.
class ProgressLine : public QWidget {
public:
    explicit ProgressLine(QWidget* box) : QWidget(box) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("qv_progress_line"));
    }

    void Show(double fraction, int elapsedMs) {
        const QWidget* box = parentWidget();
        setGeometry(0, box->height() - BoxProgress::LineHeight, box->width(),
                    BoxProgress::LineHeight);
        FFraction = fraction;
        FElapsedMs = elapsedMs;
        if (isHidden()) {
            show();
            raise();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int w = width();
        int from = 0, to = int(std::lround(std::clamp(FFraction, 0.0, 1.0) * w));
        if (FFraction < 0) { // how far cannot be told: a quarter runs to and fro
            const int span = std::max(1, w / 4), travel = std::max(1, w - span);
            const int step = (FElapsedMs / 10) % (2 * travel);
            from = step < travel ? step : 2 * travel - step;
            to = from + span;
        }
        painter.fillRect(QRect(from, 0, to - from, height()), palette().highlight());
    }

private:
    double FFraction = 0;
    int FElapsedMs = 0;
};

} // namespace

BoxProgress::BoxProgress(QWidget* box, Teller tell) : FBox(box), FTell(std::move(tell)) {}

BoxProgress::~BoxProgress() {
    delete FLine.data();
}

// Nothing is told of a box that has gone.
void BoxProgress::Update(double fraction, int elapsedMs) {
    if (!FBox)
        return;
    if (fraction >= 0) {
        const int percent = std::clamp(int(fraction * 100), 0, 99);
        if (percent > FTold && FTell) {
            FTold = percent;
            FTell(percent);
        }
    }
    if (elapsedMs < ResponsiveWork::ShownAfterMs)
        return;
    if (!FLine)
        FLine = new ProgressLine(FBox);
    static_cast<ProgressLine*>(FLine.data())->Show(fraction, elapsedMs);
}

void BoxProgress::End() {
    delete FLine.data();
    FTold = 100;
    if (FBox && FTell)
        FTell(100);
}

} // namespace qv
