// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// A model of a program's own, shown by a value combo box in place of its own
// records (QComboBox::setModel), read as records: each row of one column
// under the box's root is a record, its entry the column's display text and
// its value the column's data in the box's value role, as text
// (QVariant::toString()). Its records go to a lists file as the box's own
// do, and are sorted where the model sorts itself. What fails raises the
// class library's errors, for the box's errorString().

#include <qvcombobox/SysUtils.h>

#include <QModelIndex>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

namespace qv {

class ProgramModel {
public:
    ProgramModel(QAbstractItemModel& model, int column, const QModelIndex& root, int valueRole);

    int Count() const;

    // Writes one line "entry;value" with CR LF per record, as the box's own
    // records are written (WriteListsFile), replacing the file as a whole.
    // Raises ERecordError for the first value with no text or record the
    // format cannot hold, before the file is touched, EOutOfMemory when the
    // records cannot be copied, and what the file layer raises; the file is
    // left as it was then.
    void Save(const String& fileName) const;

    // Has the model sort the records by their entries, ascending, in the
    // model's own order: its sort() of the column. Returns the row that the
    // record at `selected` is at after it: where the model moved it, or for
    // a model that is reset instead, the first row with its entry and value;
    // -1 for none. A model sorts where its sort() tells its views of a new
    // order (a new layout, rows moved or a reset), or where it is a
    // QSortFilterProxyModel that keeps itself sorted by the column already;
    // any other (QAbstractItemModel's sort() sorts nothing) makes it raise
    // EInvalidOperation CannotSort.
    int Sort(int selected);
    static constexpr const char* CannotSort =
        "The model cannot be sorted: its sort() tells of no new order of its rows";

private:
    QModelIndex At(int row) const;
    QString Entry(int row) const;
    QVariant Value(int row) const;
    bool KeepsItselfSorted() const;
    // The first row whose entry is `entry` and whose value's text is `value`'s; -1 when none is.
    int Find(const QString& entry, const QVariant& value) const;

    QAbstractItemModel& FModel;
    const int FColumn;
    const QModelIndex FRoot;
    const int FValueRole;
};

} // namespace qv
