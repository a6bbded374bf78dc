// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// A list view whose lines all have one height, as list boxes and drop-down
// lists store it. Where a line is, which line is at a point, how far to scroll
// and what to draw are all arithmetic on that height, so nothing is laid out
// line by line: a view of a million lines costs what it shows, not what it
// holds. It stays a QListView, so that screen readers see a list.

#include "private/InternalExport.h"

#include <QAccessible>
#include <QListView>

#include <utility>

namespace qv {

class QV_INTERNAL_EXPORT FixedRowListView : public QListView {
public:
    explicit FixedRowListView(QWidget* parent);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;
    void setModel(QAbstractItemModel* model) override;
    // While held, every line is as high as it was when the hold began: for work
    // that asks where each of a million lines is (a popup that measures the
    // whole list), which would otherwise ask the delegate a million times.
    void HoldRowHeight(bool hold);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    class ShownRows;

    int Rows() const;
    // The rows not hidden (setRowHidden()): a hidden row takes no place.
    int ShownCount() const;
    // The height of every line: the delegate's, asked each time, since the
    // delegate or its height may change at any moment.
    int RowHeight() const;
    // The lines wholly in view: the page that Page Up and Page Down move by.
    int PageRows() const;
    // How far the vertical scroll bar reaches: 0 when every line is in view.
    int ScrollRange() const;
    // Whether the vertical scroll bar, as last laid out, scrolls at all.
    bool CanScroll() const;
    // Lays the list out now where a change of its lines makes its scroll bar
    // come or go.
    void LayOutWhereBarChanges();
    // The places among the rows shown of the first and last line that meet
    // the band y0..y1 of the viewport, or first > last when none does.
    std::pair<int, int> PlacesIn(int y0, int y1) const;
    QModelIndex Line(int row) const;
    QModelIndex Pickable(int row, int step) const;
    bool IsOurs(const QModelIndex& index) const;
    void TellScreenReaders(const QModelIndex& index, QAccessible::Event event);

    int FHeldRowHeight = 0; // 0 when not held
};

} // namespace qv
