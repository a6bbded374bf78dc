// SPDX-License-Identifier: MIT
#include "private/FixedRowListView.h"

#include "private/StringListModel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace qv {

namespace {

// Where a scroll bar's value goes so that `extent` units from `start` are seen
// as `hint` asks, in a view `page` units high showing from `value` on.
int ScrolledTo(qint64 start, qint64 extent, qint64 value, qint64 page,
               QAbstractItemView::ScrollHint hint) {
    switch (hint) {
    case QAbstractItemView::PositionAtTop:
        value = start;
        break;
    case QAbstractItemView::PositionAtBottom:
        value = start + extent - page;
        break;
    case QAbstractItemView::PositionAtCenter:
        value = start + extent / 2 - page / 2;
        break;
    case QAbstractItemView::EnsureVisible:
        if (start < value)
            value = start;
        else if (start + extent > value + page)
            value = start + extent - page;
        break;
    }
    return int(std::clamp<qint64>(value, 0, INT_MAX));
}

} // namespace

// The rows hidden with setRowHidden(), in order. QListView keeps them as
// persistent indexes, so the model's few persistent indexes are the rows that
// may be hidden: a list with none hidden costs nothing, however long.
class FixedRowListView::ShownRows {
public:
    explicit ShownRows(const FixedRowListView& view) {
        const auto* lines = dynamic_cast<const StringListModel*>(view.model());
        if (!lines)
            return;
        for (const QModelIndex& index : lines->PersistentIndexes())
            if (view.IsOurs(index) && view.isRowHidden(index.row()))
                FHidden.push_back(index.row());
        std::sort(FHidden.begin(), FHidden.end());
        FHidden.erase(std::unique(FHidden.begin(), FHidden.end()), FHidden.end());
    }

    bool Any() const { return !FHidden.empty(); }
    bool Hidden(int row) const { return std::binary_search(FHidden.begin(), FHidden.end(), row); }
    // Of `rows`, how many are shown.
    int Count(int rows) const {
        return rows - int(std::lower_bound(FHidden.begin(), FHidden.end(), rows) - FHidden.begin());
    }
    // Where `row` is among the rows shown.
    int Place(int row) const { return Count(row); }
    // The row shown at `place`.
    int RowAt(int place) const {
        int row = place;
        for (const int hidden : FHidden)
            if (hidden <= row)
                ++row;
        return row;
    }

private:
    std::vector<int> FHidden;
};

FixedRowListView::FixedRowListView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true);
}

int FixedRowListView::Rows() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

void FixedRowListView::HoldRowHeight(bool hold) {
    FHeldRowHeight = 0;
    if (hold)
        FHeldRowHeight = RowHeight();
}

int FixedRowListView::RowHeight() const {
    if (FHeldRowHeight > 0)
        return FHeldRowHeight;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int height =
        itemDelegate() ? itemDelegate()->sizeHint(option, QModelIndex()).height() : 0;
    return height > 0 ? height : std::max(1, fontMetrics().height());
}

int FixedRowListView::ShownCount() const {
    return ShownRows(*this).Count(Rows());
}

int FixedRowListView::PageRows() const {
    return std::max(1, viewport()->height() / RowHeight());
}

std::pair<int, int> FixedRowListView::PlacesIn(int y0, int y1) const {
    const qint64 offset = verticalOffset(), height = RowHeight();
    const qint64 top = y0 + offset, bottom = y1 + offset;
    const int shown = ShownCount();
    if (bottom < 0 || shown == 0)
        return {0, -1};
    return {int(std::max<qint64>(top, 0) / height),
            int(std::min<qint64>(bottom / height, shown - 1))};
}

QModelIndex FixedRowListView::Line(int row) const {
    return model() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

bool FixedRowListView::IsOurs(const QModelIndex& index) const {
    return index.isValid() && index.model() == model() && index.column() == modelColumn() &&
           index.parent() == rootIndex();
}

QRect FixedRowListView::visualRect(const QModelIndex& index) const {
    if (!IsOurs(index))
        return {};
    const ShownRows shown(*this);
    if (shown.Hidden(index.row()))
        return {};
    const qint64 height = RowHeight();
    const qint64 top = shown.Place(index.row()) * height - verticalOffset();
    return QRect(-horizontalOffset(), int(std::clamp<qint64>(top, INT_MIN / 2, INT_MAX / 2)),
                 viewport()->width(), int(height));
}

QModelIndex FixedRowListView::indexAt(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const auto [first, last] = PlacesIn(point.y(), point.y());
    return first <= last ? Line(ShownRows(*this).RowAt(first)) : QModelIndex();
}

void FixedRowListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!IsOurs(index))
        return;
    QScrollBar* bar = verticalScrollBar();
    const int place = ShownRows(*this).Place(index.row());
    if (verticalScrollMode() == ScrollPerItem)
        bar->setValue(ScrolledTo(place, 1, bar->value(), PageRows(), hint));
    else
        bar->setValue(ScrolledTo(qint64(place) * RowHeight(), RowHeight(), bar->value(),
                                 viewport()->height(), hint));
}

// Nothing to lay out: the scroll bars and the picture follow from the number
// of lines and their height.
void FixedRowListView::doItemsLayout() {
    QAbstractItemView::doItemsLayout();
}

int FixedRowListView::ScrollRange() const {
    if (verticalScrollMode() == ScrollPerItem)
        return std::max(0, ShownCount() - PageRows());
    const qint64 hidden = qint64(ShownCount()) * RowHeight() - viewport()->height();
    return int(std::clamp<qint64>(hidden, 0, INT_MAX));
}

void FixedRowListView::updateGeometries() {
    QScrollBar* bar = verticalScrollBar();
    const bool couldScroll = CanScroll();
    bar->setRange(0, ScrollRange());
    if (verticalScrollMode() == ScrollPerItem) {
        bar->setPageStep(PageRows());
        bar->setSingleStep(1);
    } else {
        bar->setPageStep(viewport()->height());
        bar->setSingleStep(RowHeight());
    }
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
    // The scroll area shows or hides a bar only in a queued call, which would
    // lay the list out and paint it once more, a frame after its new lines: a
    // bar that comes or goes is laid out now (setting the policy does that).
    if (isVisible() && CanScroll() != couldScroll)
        setVerticalScrollBarPolicy(verticalScrollBarPolicy());
}

// Qt lays a list out at the next turn of the event loop, often while it paints
// it, so that what that layout changes (a scroll bar shown) is painted a frame
// later, with the list once more.
void FixedRowListView::setModel(QAbstractItemModel* model) {
    QAbstractItemModel* const old = this->model();
    QListView::setModel(model);
    if (old && old != model)
        disconnect(old, nullptr, this, nullptr);
    if (!model || model == old)
        return;
    // More lines keep a bar that is there, fewer keep away one that is not:
    // lines added one at a time to a long list ask nothing.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!CanScroll())
            LayOutWhereBarChanges();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (CanScroll())
            LayOutWhereBarChanges();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { LayOutWhereBarChanges(); });
}

bool FixedRowListView::CanScroll() const {
    const QScrollBar* bar = verticalScrollBar();
    return bar->maximum() > bar->minimum();
}

void FixedRowListView::LayOutWhereBarChanges() {
    if (isVisible() && (ScrollRange() > 0) != CanScroll())
        doItemsLayout();
}

void FixedRowListView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
}

void FixedRowListView::scrollContentsBy(int, int) {
    viewport()->update();
}

int FixedRowListView::horizontalOffset() const {
    return 0;
}

int FixedRowListView::verticalOffset() const {
    const int value = verticalScrollBar()->value();
    return verticalScrollMode() == ScrollPerItem
               ? int(std::min<qint64>(qint64(value) * RowHeight(), INT_MAX))
               : value;
}

QModelIndex FixedRowListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int rows = Rows();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!IsOurs(current))
        return Pickable(0, 1);
    qint64 row = current.row();
    int step = 1; // the way to look for a line that can be picked
    switch (action) {
    case MoveUp:
    case MoveLeft:
    case MovePrevious:
        --row;
        step = -1;
        break;
    case MoveDown:
    case MoveRight:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= PageRows();
        step = -1;
        break;
    case MovePageDown:
        row += PageRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        step = -1;
        break;
    }
    const int from = int(std::clamp<qint64>(row, 0, rows - 1));
    const QModelIndex found = Pickable(from, step);
    if (found.isValid())
        return found;
    const QModelIndex back = Pickable(from, -step); // none past it: the nearest before
    return back.isValid() ? back : current;
}

// The first line from `row` on, going by `step`, that is shown and enabled;
// none when there is none.
QModelIndex FixedRowListView::Pickable(int row, int step) const {
    const ShownRows shown(*this);
    const QAbstractItemModel* lines = model();
    for (; row >= 0 && row < Rows(); row += step) {
        const QModelIndex index = Line(row);
        if (!shown.Hidden(row) && lines->flags(index).testFlag(Qt::ItemIsEnabled))
            return index;
    }
    return {};
}

void FixedRowListView::setSelection(const QRect& rect,
                                    QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized();
    QItemSelection selection;
    if (area.right() >= 0 && area.left() < viewport()->width()) {
        const auto [first, last] = PlacesIn(area.top(), area.bottom());
        const ShownRows shown(*this);
        if (first <= last)
            selection.select(Line(shown.RowAt(first)), Line(shown.RowAt(last)));
    }
    selectionModel()->select(selection, command);
}

QRegion FixedRowListView::visualRegionForSelection(const QItemSelection& selection) const {
    const auto [firstShown, lastShown] = PlacesIn(0, viewport()->height() - 1);
    const ShownRows shown(*this);
    const qint64 height = RowHeight(), offset = verticalOffset();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.model() != model() || range.parent() != rootIndex() ||
            range.left() > modelColumn() || range.right() < modelColumn())
            continue;
        const int top = std::max(shown.Place(range.top()), firstShown);
        const int bottom = std::min(shown.Place(range.bottom() + 1) - 1, lastShown);
        if (top <= bottom)
            region += QRect(0, int(top * height - offset), viewport()->width(),
                            int((bottom - top + 1) * height));
    }
    return region;
}

bool FixedRowListView::isIndexHidden(const QModelIndex& index) const {
    return IsOurs(index) && isRowHidden(index.row());
}

void FixedRowListView::paintEvent(QPaintEvent* event) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    const QModelIndex hover = viewport()->underMouse()
                                  ? indexAt(viewport()->mapFromGlobal(QCursor::pos()))
                                  : QModelIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = state.testFlag(QStyle::State_Enabled);
    const auto [first, last] = PlacesIn(event->rect().top(), event->rect().bottom());
    const ShownRows shown(*this);
    // Laying out megabytes of a line would freeze the window: what is painted
    // of a line is cut to what a screen shows.
    const auto* lines = dynamic_cast<const StringListModel*>(model());
    if (lines)
        lines->SetPainting(true);
    const auto painted = qScopeGuard([&] {
        if (lines)
            lines->SetPainting(false);
    });
    for (int place = first; place <= last; ++place) {
        const QModelIndex index = Line(shown.Any() ? shown.RowAt(place) : place);
        option.rect = visualRect(index);
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool itemEnabled = model()->flags(index).testFlag(Qt::ItemIsEnabled);
            option.state.setFlag(QStyle::State_Enabled, itemEnabled);
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal
                                                            : QPalette::Disabled);
        }
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, index == hover);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void FixedRowListView::TellScreenReaders(const QModelIndex& index, QAccessible::Event type) {
    if (!QAccessible::isActive() || !IsOurs(index))
        return;
    QAccessibleEvent event(this, type);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

void FixedRowListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus())
        TellScreenReaders(current, QAccessible::Focus);
    QAbstractItemView::currentChanged(current, previous);
}

void FixedRowListView::selectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
    if (!selected.isEmpty())
        TellScreenReaders(selected.first().topLeft(), QAccessible::SelectionAdd);
    if (!deselected.isEmpty())
        TellScreenReaders(deselected.first().topLeft(), QAccessible::SelectionRemove);
    QAbstractItemView::selectionChanged(selected, deselected);
}

} // namespace qv
