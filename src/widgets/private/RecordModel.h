// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The records of a value combo box: its entries, the lines shown, and their
// values, item data in Qt::UserRole (a QString; none for an entry that has no
// value), with every other role a view reads kept beside them (ItemRoles) for
// the records that have one. A value given as another type than QString is
// kept as given, its text (QVariant::toString()) the value line; a change of
// the value lines made elsewhere (the component's face) drops it. The flags
// of a record are its data in FlagsRole, as QStandardItemModel takes them,
// and a separator (QComboBox::insertSeparator()) is neither enabled nor
// selectable. Value i belongs to entry i; the values may be fewer or more than the
// entries. The values are shared with whoever else holds them, so that a
// component keeps them while its widget comes and goes; a change made to them
// there reaches the model's views. What Qt asks of it that fails (a change
// while the records are held, memory that runs out) is refused with a warning,
// the records as they were.

#include "private/InternalExport.h"
#include "private/ItemRoles.h"
#include "private/StringListModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

class ValueLines;

class QV_INTERNAL_EXPORT RecordModel : public StringListModel {
public:
    explicit RecordModel(QObject* parent);
    ~RecordModel() override;

    ValueLines& Values() const { return *FValues; }
    // Shows `values` from now on: a component's, which it keeps while its
    // widget comes and goes. The records are the component's from then on
    // (OfComponent), and the combo box that holds them shows no other model.
    void ShareValues(std::shared_ptr<ValueLines> values);
    bool OfComponent() const { return FOfComponent; }

    // Where QStandardItemModel keeps an item's flags, and QComboBox's users
    // set them.
    static constexpr int FlagsRole = Qt::UserRole - 1;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The display and edit roles set the entry, Qt::UserRole the value, any
    // other role is kept as given (an invalid value drops it). A row
    // that insertRows has just made (QComboBox::insertItem makes one, then
    // fills it) and that cannot be filled goes again.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // setData for each role, in one fill of the row.
    bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override;
    // New rows are records with an empty entry and an empty value.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Orders the records of column 0 as ValueComboBox::sortRecords() does
    // (SortRecords), reversed for Qt::DescendingOrder (records that compare
    // equal then come last first), each record whole; the indexes that views
    // keep (a combo box's selected record, a list's hidden rows) move with
    // their records, as a new layout's. Another column sorts nothing, as the
    // base's sort(). Refused with a warning while the records are held or
    // when memory runs out.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // While held, the records refuse every change (CheckChangeable raises
    // EInvalidOperation HeldError in the members here, and what Qt asks is
    // refused), so that long work on them finds them as it left them.
    void Hold(bool held) { FHeld = held; }
    bool Held() const { return FHeld; }
    void CheckChangeable() const;
    static constexpr const char* HeldError =
        "The records cannot change while they are loaded, sorted or saved";

    // Inserts the records (as many values as entries) before `row` in one step.
    // Raises EOutOfResources "Unable to insert a line", changing nothing, when
    // they cannot be taken.
    void InsertRecords(int row, const LineList& entries, const LineList& values);
    // Replaces every record in one step; raises, changing nothing, when they
    // cannot be taken. The other roles go, or where `order` is given (the
    // records are those before in a new order: record i was record order[i]),
    // go with their records.
    void ResetRecords(const LineList& entries, const LineList& values,
                      const std::vector<uint32_t>* order = nullptr);
    // Raises ERecordError "Cannot save record <index>: its value holds ..."
    // for the first record whose value has no text to save.
    void CheckValuesHaveText() const;

    // The data of `row` in `role` beyond its entry and value (its icon, ...),
    // invalid where it has none; and each row that has `role`, in order.
    QVariant Role(int row, int role) const { return FRoles.Get(row, role); }
    void ForEachRole(int role, const std::function<void(int, const QVariant&)>& visit) const {
        FRoles.ForEach(role, visit);
    }
    // For QComboBox's measure of its entries for its size, which reads every
    // row: until ShowAll(), the model shows only the records that `shown`
    // gives (asked for at the first rowCount(), as the measure begins), row i
    // being record shown[i], each entry as a view paints it (its first 4 KiB).
    // Where `shown` fails, every record is shown.
    void ShowOnly(std::function<std::vector<int>()> shown);
    void ShowAll();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    const LineList* LinesOf(int role) const override;

private:
    // Rows that insertRows made, not yet filled.
    struct NewRows {
        int first = 0, count = 0;
        bool Hold(int row) const { return row >= first && row < first + count; }
    };

    void Listen();
    void ValuesChanged(int first);
    template <class Fill> bool FillRow(const QModelIndex& index, Fill&& fill);
    bool SetRole(int row, const QVariant& value, int role);
    void SetValue(int row, const String& value);
    void PutLines(LineList entries, const LineList& values);
    QVariant Value(int row) const;
    void AppendRecords(const LineList& entries, const LineList& values);
    void RemoveRecords(int row, int count);

    std::shared_ptr<ValueLines> FValues;
    bool FChanging = false; // the model itself is changing the values
    bool FHeld = false;
    NewRows FNewRows;
    ItemRoles FRoles;
    mutable std::function<std::vector<int>()> FShowOnly;
    mutable std::optional<std::vector<int>> FShown; // what FShowOnly gave
    bool FOfComponent = false;
};

} // namespace qv
