// SPDX-License-Identifier: MIT
#include "private/ProgramModel.h"

#include "private/ListsFormat.h"
#include "private/TextConversions.h"
#include <qvcombobox/Exception.h>

#include <QAbstractItemModel>
#include <QScopeGuard>
#include <QSortFilterProxyModel>

namespace qv {

// Reads one column of a Qt model as records, fetching entry and value from the model at each call
// and keeping no copy. Save gathers them into two lists and hands these on to be written. Sort
// leaves the ordering to the model, listens for its signals to learn whether anything happened,
// and then finds the selected record again. The model is held by reference and must outlive this
// object.
ProgramModel::ProgramModel(QAbstractItemModel& model, int column, const QModelIndex& root,
                           int valueRole)
    : FModel(model), FColumn(column), FRoot(root), FValueRole(valueRole) {}

int ProgramModel::Count() const {
    return FModel.rowCount(FRoot);
}

QModelIndex ProgramModel::At(int row) const {
    return FModel.index(row, FColumn, FRoot);
}

QString ProgramModel::Entry(int row) const {
    return At(row).data(Qt::DisplayRole).toString();
}

QVariant ProgramModel::Value(int row) const {
    return At(row).data(FValueRole);
}

void ProgramModel::Save(const String& fileName) const {
    LineList entries, values;
    // Only the copying is covered here: running out of memory in it raises an error that names the
    // file.
    OutOfMemoryAs([&] { return EOutOfMemory(Format(Msg::SaveMemoryError, {fileName})); },
                  [&] {
                      for (int row = 0, count = Count(); row < count; ++row) {
                          const QVariant value = Value(row);
                          CheckValueHasText(row, value);
                          entries.Add(FromQString(Entry(row)));
                          values.Add(FromQString(value.toString()));
                      }
                  });
    WriteListsFile(fileName, entries, values);
}

int ProgramModel::Sort(int selected) {
    // Follows the record through a layout change or moved rows, but a reset makes it invalid.
    // Hence the entry and value are read now, while the row can still be found.
    const QPersistentModelIndex kept(At(selected));
    const QString entry = kept.isValid() ? Entry(selected) : QString();
    const QVariant value = kept.isValid() ? Value(selected) : QVariant();
    bool told = false; // of a new order
    const auto tell = [&] { told = true; };
    const QMetaObject::Connection listening[] = {
        QObject::connect(&FModel, &QAbstractItemModel::layoutChanged, tell),
        QObject::connect(&FModel, &QAbstractItemModel::rowsMoved, tell),
        QObject::connect(&FModel, &QAbstractItemModel::modelReset, tell),
    };
    // The slots refer to locals of this call, so they must be disconnected however it ends, the
    // throw below included.
    const auto stop = qScopeGuard([&] {
        for (const QMetaObject::Connection& connection : listening)
            QObject::disconnect(connection);
    });
    const bool sorted = KeepsItselfSorted(); // whose sort() then does nothing
    FModel.sort(FColumn, Qt::AscendingOrder);
    if (!told && !sorted)
        throw EInvalidOperation(CannotSort);
    // An index still valid gives the new row; with nothing selected, the invalid index gives -1.
    if (kept.isValid() || selected < 0)
        return kept.row();
    return Find(entry, value);
}

bool ProgramModel::KeepsItselfSorted() const {
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(&FModel);
    return proxy && proxy->dynamicSortFilter() && proxy->sortColumn() == FColumn &&
           proxy->sortOrder() == Qt::AscendingOrder;
}

// Values are compared as text, so a number 5 matches the string "5"; among duplicates the first
// row wins.
int ProgramModel::Find(const QString& entry, const QVariant& value) const {
    const QString valueText = value.toString();
    for (int row = 0, count = Count(); row < count; ++row)
        if (Entry(row) == entry && Value(row).toString() == valueText)
            return row;
    return -1;
}

} // namespace qv
