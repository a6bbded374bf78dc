// SPDX-License-Identifier: MIT
#include "private/FixedRowListView.h"
#include "private/FixedHeightDelegate.h"

#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QWheelEvent>

using namespace qv;

namespace {

// A million numbered lines that count how often a view asks for a line's
// index or its data: what a view costs.
class CountingModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : 1000000;
    }
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override {
        ++asked;
        return QAbstractListModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        ++asked;
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row())) : QVariant();
    }
    mutable int asked = 0;
};

// Both ways of scrolling: a line at a time (list boxes here) or a pixel at a
// time (as some desktop styles ask).
class FixedRowListViewTest : public ::testing::TestWithParam<QAbstractItemView::ScrollMode> {
protected:
    FixedRowListViewTest() {
        view.setVerticalScrollMode(GetParam());
        view.setModel(&model);
        view.setItemDelegate(new FixedHeightDelegate(&view, 16));
        view.resize(120, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
    }
    int Current() const { return view.currentIndex().row(); }
    // Whether line `row` is wholly in view.
    bool Shown(int row) const {
        return view.viewport()->rect().contains(view.visualRect(model.index(row, 0)));
    }
    int Page() const { return view.viewport()->height() / 16; }
    bool ByLine() const { return GetParam() == QAbstractItemView::ScrollPerItem; }
    // The line at the top of the view.
    int TopLine() const {
        const int value = view.verticalScrollBar()->value();
        return ByLine() ? value : value / 16;
    }

    CountingModel model;
    FixedRowListView view{nullptr};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Scrolling, FixedRowListViewTest,
                         ::testing::Values(QAbstractItemView::ScrollPerItem,
                                           QAbstractItemView::ScrollPerPixel),
                         [](const auto& info) {
                             return info.param == QAbstractItemView::ScrollPerItem ? "ByLine"
                                                                                   : "ByPixel";
                         });

// Showing, resetting, scrolling to the end and painting a million lines asks
// for a screenful of them, not for every line.
TEST_P(FixedRowListViewTest, CostsWhatItShows) {
    model.asked = 0;
    QTest::keyClick(&view, Qt::Key_End);
    view.repaint();
    view.reset();
    view.doItemsLayout();
    view.repaint();
    QTest::qWait(1);
    EXPECT_LT(model.asked, 2000);
    EXPECT_EQ(view.verticalScrollBar()->maximum(),
              ByLine() ? 1000000 - Page() : 1000000 * 16 - view.viewport()->height());
}

// The keys walk the lines as a list box's do, and what is current is in view.
TEST_P(FixedRowListViewTest, KeysMoveAndKeepTheCurrentLineInView) {
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {
        {Qt::Key_Home, 0},     {Qt::Key_Down, 1},    {Qt::Key_PageDown, 1 + Page()},
        {Qt::Key_End, 999999}, {Qt::Key_Up, 999998}, {Qt::Key_PageUp, 999998 - Page()},
        {Qt::Key_Home, 0},     {Qt::Key_Up, 0},      {Qt::Key_Right, 1},
        {Qt::Key_Left, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "key " << step.key << " to line " << step.row);
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(Current(), step.row);
        EXPECT_TRUE(Shown(step.row));
    }
}

// The line under the mouse is the one a click, a drag or a slip of the mouse
// lands on, wherever the list is scrolled; a click below the lines or beside
// them finds none.
TEST_P(FixedRowListViewTest, TheMouseFindsTheLineUnderIt) {
    view.scrollTo(model.index(500000, 0), QAbstractItemView::PositionAtTop);
    EXPECT_TRUE(Shown(500000));
    const QRect first = view.visualRect(model.index(500000, 0));
    EXPECT_EQ(first.top(), 0);
    EXPECT_EQ(first.height(), 16);
    EXPECT_EQ(view.indexAt(first.center() + QPoint(0, 16 * 3)).row(), 500003);
    EXPECT_EQ(view.indexAt(QPoint(first.center().x(), 16 * 3 + 15)).row(), 500003);
    EXPECT_FALSE(view.indexAt(QPoint(-1, 5)).isValid());

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 16 * 2 + 3));
    EXPECT_EQ(Current(), 500002);
    // Pressed on one line, released on another: the last one it moved over.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 16 * 4 + 8),
                     view.viewport()->mapToGlobal(QPointF(12, 16 * 4 + 8)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(12, 16 * 4 + 8));
    EXPECT_EQ(Current(), 500004);
    EXPECT_EQ(view.selectionModel()->selectedRows().value(0).row(), 500004);

    view.scrollTo(model.index(999999, 0));
    const int last = view.visualRect(model.index(999999, 0)).bottom();
    EXPECT_FALSE(view.indexAt(QPoint(10, last + 1)).isValid());
}

TEST_P(FixedRowListViewTest, TheWheelScrollsByLines) {
    const int top = view.verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(10, 10), view.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_GT(view.verticalScrollBar()->value(), top);
    EXPECT_EQ(view.indexAt(QPoint(10, view.visualRect(model.index(TopLine(), 0)).top() + 1)).row(),
              TopLine());
}

// Lines that come or go show or hide the scroll bar at once, in the frame that
// shows them, not in a second layout and paint of the list a frame later.
TEST_P(FixedRowListViewTest, TheScrollBarComesAndGoesWithTheLines) {
    QStringListModel lines;
    view.setModel(&lines);
    QApplication::processEvents();
    const QScrollBar* bar = view.verticalScrollBar();
    EXPECT_FALSE(bar->isVisible());
    lines.setStringList(QStringList(100, QStringLiteral("line")));
    EXPECT_TRUE(bar->isVisible());
    lines.removeRows(1, 99);
    EXPECT_FALSE(bar->isVisible());
    lines.insertRows(0, 50);
    EXPECT_TRUE(bar->isVisible());
}
