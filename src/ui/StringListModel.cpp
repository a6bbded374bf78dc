/*
 * Keeps the lines in one vector and tells Qt's views of each change to it. Append and AppendAll
 * first get their memory through ReserveFor and only then announce and insert rows, so a lack of
 * memory shows before any view has heard of a change. Reset swaps in a whole new vector, and
 * Replace reports a single changed row.
 */
#include "StringListModel.h"

#include "Exception.h"
#include "QtSupport.h"

#include <algorithm>
#include <climits>
#include <new>

// The list is flat: an entry has no rows beneath it.
int StringListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return ToDisplayText(FLines[index.row()]);
    return {};
}

// At least doubles the capacity when it must grow, so appending line by line seldom moves the
// vector: full at 1000, it grows to 2000 for one more.
void StringListModel::ReserveFor(size_t more) {
    if (more > size_t(INT_MAX) - FLines.size())
        throw EOutOfResources(Msg::InsertLineError);
    const size_t needed = FLines.size() + more;
    if (needed <= FLines.capacity())
        return;
    try {
        FLines.reserve(std::max(needed, FLines.capacity() * 2));
    } catch (const std::exception&) {
        throw EOutOfResources(Msg::InsertLineError);
    }
}

int StringListModel::Append(const String& line) {
    // Copied before the vector can move, since `line` may refer to one of its own entries.
    String copy;
    try {
        copy = line;
    } catch (const std::bad_alloc&) {
        throw EOutOfResources(Msg::InsertLineError);
    }
    ReserveFor(1);
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    FLines.push_back(std::move(copy));
    endInsertRows();
    return row;
}

void StringListModel::AppendAll(std::vector<String> lines) {
    if (lines.empty())
        return;
    ReserveFor(lines.size());
    const int first = Count();
    // The last row is included: 3 lines after 5 rows are rows 5 to 7. No lines would give a last
    // row before the first, hence the early return.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(lines.size()) - 1);
    for (String& line : lines)
        FLines.push_back(std::move(line));
    endInsertRows();
}

void StringListModel::Reset(std::vector<String> lines) {
    if (lines.size() > size_t(INT_MAX))
        throw EOutOfResources(Msg::InsertLineError);
    beginResetModel();
    FLines = std::move(lines);
    endResetModel();
}

void StringListModel::Replace(int index, const String& line) {
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    FLines[index] = line;
    const QModelIndex at = this->index(index);
    emit dataChanged(at, at);
}
