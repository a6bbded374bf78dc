/*
 * Presents a flat list of lines to Qt views as a one-column table without children. Readers get
 * display text made from the stored line on request. The appending methods do what may fail, the
 * room check and the allocation, before they announce rows, so an error leaves the views and
 * FLines in agreement.
 */
#include "StringListModel.h"

#include "Exception.h"
#include "QtConversions.h"

namespace qv {

int StringListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QModelIndex StringListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= Count() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return ToDisplayText(At(index.row()));
    return {};
}

int StringListModel::Append(const String& line) {
    CheckRoomForLines(FLines.size(), 1);
    TakingLines([&] { FLines.ReserveMore(1, line.size()); }); // so the push cannot fail
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    FLines.push_back(line);
    endInsertRows();
    return row;
}

void StringListModel::AppendAll(const TLines& more) {
    // No lines would announce a last row before the first, which Qt does not accept.
    if (more.empty())
        return;
    CheckRoomForLines(FLines.size(), more.size());
    TLines lines = FLines; // made aside, so that a failure changes nothing
    TakingLines([&] { lines.append(more); });
    const int first = Count();
    // Both ends are inclusive: three lines added to five are rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
    FLines = std::move(lines);
    endInsertRows();
}

void StringListModel::Reset(const TLines& lines) {
    CheckRoomForLines(0, lines.size());
    beginResetModel();
    FLines = lines;
    endResetModel();
}

void StringListModel::Replace(int index, const String& line) {
    // Unlike data(), which answers a row past the end with an empty value, a write outside the
    // lines raises before anything is touched.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    TakingLines([&] { FLines.set(size_t(index), line); });
    // One cell is announced, so views keep their selection and scroll position, which a reset
    // would drop.
    const QModelIndex at = this->index(index);
    emit dataChanged(at, at);
}

} // namespace qv
