// SPDX-License-Identifier: MIT
#include "private/BoxProgress.h"

#include "private/ResponsiveWork.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace qv;

// The progress of a box's long work is a line inside the box, along its own
// bottom edge, once the work takes long; nothing of the window around it is
// covered, and the line goes with the work. The percentage is told as it
// rises, and 100 at the end.
TEST(BoxProgress, IsALineInsideTheBoxAndAPercentageThatRises) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QWidget;
    auto* below = new QLabel("Below the box");
    layout->addWidget(box);
    layout->addWidget(below);
    window.resize(240, 120);
    window.show();
    const QList<QWidget*> before = window.findChildren<QWidget*>();
    QList<int> told;
    {
        BoxProgress progress(box, [&](int percent) { told << percent; });
        progress.Update(0.1, 10);
        EXPECT_EQ(box->findChildren<QWidget*>(), QList<QWidget*>()) << "not yet shown";
        progress.Update(-1, 100);   // how far cannot be told
        progress.Update(0.05, 200); // never told lower
        progress.Update(0.25, ResponsiveWork::ShownAfterMs);
        const QList<QWidget*> lines = box->findChildren<QWidget*>();
        ASSERT_EQ(lines.size(), 1);
        const QWidget* line = lines.first();
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->geometry(), QRect(0, box->height() - BoxProgress::LineHeight, box->width(),
                                          BoxProgress::LineHeight));
        EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(window.findChildren<QWidget*>().size(), before.size() + 1);
        progress.End();
        EXPECT_EQ(box->findChildren<QWidget*>(), QList<QWidget*>()) << "gone with the work";
    }
    EXPECT_EQ(told, (QList<int>{10, 25, 100}));
    EXPECT_EQ(window.findChildren<QWidget*>(), before);
}

// A box deleted while its work runs hears nothing more.
TEST(BoxProgress, TellsNothingOfABoxThatHasGone) {
    auto* box = new QWidget;
    int told = 0;
    BoxProgress progress(box, [&](int) { ++told; });
    delete box;
    progress.Update(0.5, 1000);
    progress.End();
    EXPECT_EQ(told, 0);
}
