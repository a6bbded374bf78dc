// SPDX-License-Identifier: MIT
#include "private/RecordModel.h"

#include "private/ExceptionBarrier.h"
#include "private/RecordSort.h"
#include "private/TextConversions.h"
#include "private/ValueLines.h"
#include <qvcombobox/Exception.h>

#include <algorithm>
#include <utility>

namespace qv {

namespace {

// `lines` with `more` inserted before line `row`.
LineList Inserted(const LineList& lines, size_t row, const LineList& more) {
    LineList result = lines;
    if (row >= result.Count())
        result.AddAll(more);
    else
        result.InsertAll(std::vector<size_t>(more.Count(), row), more);
    return result;
}

// `lines` without lines first..first+count-1 (those of them it has).
LineList Removed(const LineList& lines, size_t first, size_t count) {
    std::vector<uint32_t> kept;
    kept.reserve(lines.Count());
    for (size_t i = 0; i < lines.Count(); ++i)
        if (i < first || i >= first + count)
            kept.push_back(uint32_t(i));
    return LineList::Select32(lines, kept);
}

// Runs `change` as the model's own change of its values, which it reports itself.
class OwnChange {
public:
    explicit OwnChange(bool& changing) : FChanging(changing) { FChanging = true; }
    ~OwnChange() { FChanging = false; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

private:
    bool& FChanging;
};

// The data QComboBox::insertSeparator() marks a separator with.
bool IsSeparator(const QVariant& description) {
    return description.metaType() == QMetaType::fromType<QString>() &&
           description.toString() == QLatin1String("separator");
}

} // namespace

RecordModel::RecordModel(QObject* parent)
    : StringListModel(parent), FValues(std::make_shared<ValueLines>()) {
    GiveWholeText();
    Listen();
}

RecordModel::~RecordModel() {
    FValues->Listen({});
}

void RecordModel::ShareValues(std::shared_ptr<ValueLines> values) {
    FValues->Listen({});
    FValues = std::move(values);
    FOfComponent = true;
    Listen();
    ValuesChanged(0);
}

void RecordModel::Listen() {
    FValues->Listen([this](int first) {
        if (!FChanging)
            ValuesChanged(first);
    });
}

void RecordModel::ValuesChanged(int first) {
    FRoles.DropFrom(first, Qt::UserRole); // the lines say what the values are now
    if (first < Count())
        TellChanged(first, Count() - 1, {Qt::UserRole});
}

const LineList* RecordModel::LinesOf(int role) const {
    return role == Qt::UserRole ? &FValues->Lines() : StringListModel::LinesOf(role);
}

void RecordModel::CheckChangeable() const {
    if (FHeld)
        throw EInvalidOperation(HeldError);
}

void RecordModel::ShowOnly(std::function<std::vector<int>()> shown) {
    FShowOnly = std::move(shown);
    FShown.reset();
    SetPainting(true);
}

void RecordModel::ShowAll() {
    FShowOnly = nullptr;
    FShown.reset();
    SetPainting(false);
}

int RecordModel::rowCount(const QModelIndex& parent) const {
    if (!FShowOnly || parent.isValid())
        return StringListModel::rowCount(parent);
    if (!FShown) {
        FShown = Refusing("choosing the records to measure", std::optional<std::vector<int>>(),
                          [&] { return std::optional(FShowOnly()); });
        if (!FShown)
            FShowOnly = nullptr; // every record, as the measure asks
    }
    return FShown ? int(FShown->size()) : Count();
}

QVariant RecordModel::data(const QModelIndex& shown, int role) const {
    const bool mapped = FShown && shown.isValid() && shown.model() == this;
    if (mapped && size_t(shown.row()) >= FShown->size())
        return {};
    const QModelIndex index = mapped ? createIndex((*FShown)[size_t(shown.row())], 0) : shown;
    if (!index.isValid() || index.row() >= Count())
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole || role == Qt::EditRole || FRoles.IsEmpty() ||
        !FRoles.Has(row, role))
        return role == Qt::UserRole ? Value(row) : StringListModel::data(index, role);
    return FRoles.Get(row, role);
}

QVariant RecordModel::Value(int row) const {
    return Refusing("a record's value", QVariant(), [&]() -> QVariant {
        const LineList& values = FValues->Lines();
        if (size_t(row) >= values.Count())
            return {};
        return ToQString(values[size_t(row)]);
    });
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags plain = StringListModel::flags(index);
    if (index.isValid() && RuledOutOfCompletion(index.row()))
        return plain & ~Qt::ItemIsSelectable; // which QCompleter reads first, and then skips it
    if (FRoles.IsEmpty() || !index.isValid())
        return plain;
    const int row = index.row();
    Qt::ItemFlags flags = plain;
    if (FRoles.Has(row, FlagsRole))
        flags = Qt::ItemFlags(FRoles.Get(row, FlagsRole).toInt());
    if (IsSeparator(FRoles.Get(row, Qt::AccessibleDescriptionRole)))
        flags &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return flags;
}

bool RecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    return FillRow(index, [&] { return SetRole(index.row(), value, role); });
}

bool RecordModel::setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) {
    return FillRow(index, [&] {
        bool all = true;
        for (auto role = roles.begin(); role != roles.end(); ++role)
            all = SetRole(index.row(), role.value(), role.key()) && all;
        return all;
    });
}

// Runs `fill` on the record at `index` for Qt. What fails is refused with a
// warning, and a row made to be filled goes again, so that a refused
// QComboBox::insertItem leaves the records as they were.
template <class Fill> bool RecordModel::FillRow(const QModelIndex& index, Fill&& fill) {
    const NewRows made = std::exchange(FNewRows, {});
    if (!index.isValid() || index.model() != this || index.row() >= Count())
        return false;
    try {
        CheckChangeable();
        return fill();
    } catch (...) {
        WarnHandledError("setting a record");
        if (made.Hold(index.row()))
            Contain("taking back a new record", [&] { RemoveRecords(made.first, made.count); });
        return false;
    }
}

bool RecordModel::SetRole(int row, const QVariant& value, int role) {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        Replace(row, FromQString(value.toString()));
        return true;
    }
    if (role == Qt::UserRole) {
        SetValue(row, FromQString(value.toString()));
        // A value of another type than text is given back as it came.
        const bool text = !value.isValid() || value.metaType() == QMetaType::fromType<QString>();
        FRoles.Set(row, role, text ? QVariant() : value);
    } else {
        FRoles.Set(row, role, value);
    }
    TellChanged(row, row, {role});
    return true;
}

void RecordModel::CheckValuesHaveText() const {
    FRoles.ForEach(Qt::UserRole,
                   [](int row, const QVariant& value) { CheckValueHasText(row, value); });
}

// The records' lines become `entries` and `values`, a change of the model's
// own, which the values' listener does not take for one made elsewhere.
void RecordModel::PutLines(LineList entries, const LineList& values) {
    EditLines() = std::move(entries);
    const OwnChange own(FChanging);
    FValues->SetAll(values);
}

// An entry without a value gets one, and the entries before it "".
void RecordModel::SetValue(int row, const String& value) {
    const OwnChange own(FChanging);
    if (row < FValues->Count()) {
        FValues->SetStrings(row, value);
        return;
    }
    LineList values = FValues->AllLines();
    OutOfMemoryAsInsertLineError([&] {
        while (values.Count() < size_t(row))
            values.Add({});
        values.Add(value);
    });
    FValues->SetAll(values);
}

bool RecordModel::insertRows(int row, int count, const QModelIndex& parent) {
    FNewRows = {};
    if (parent.isValid() || row < 0 || row > Count() || count <= 0)
        return false;
    return Refusing("inserting records", false, [&] {
        const LineList empty{std::vector<String>(size_t(count))};
        InsertRecords(row, empty, empty);
        FNewRows = {row, count};
        return true;
    });
}

bool RecordModel::removeRows(int row, int count, const QModelIndex& parent) {
    FNewRows = {};
    if (parent.isValid() || row < 0 || count <= 0 || row + count > Count())
        return false;
    return Refusing("removing records", false, [&] {
        CheckChangeable();
        RemoveRecords(row, count);
        return true;
    });
}

void RecordModel::RemoveRecords(int row, int count) {
    LineList entries, values;
    OutOfMemoryAsInsertLineError([&] {
        entries = Removed(Lines(), size_t(row), size_t(count));
        values = Removed(FValues->Lines(), size_t(row), size_t(count));
    });
    RemovingRows(row, row + count - 1, [&] {
        FRoles.Remove(row, count);
        PutLines(std::move(entries), values);
    });
}

void RecordModel::InsertRecords(int row, const LineList& entries, const LineList& values) {
    CheckChangeable();
    FNewRows = {};
    if (entries.IsEmpty())
        return;
    CheckRoomForLines(size_t(Count()), entries.Count());
    if (row == Count() && FValues->Count() == row)
        return AppendRecords(entries, values);
    LineList newEntries, newValues;
    OutOfMemoryAsInsertLineError([&] {
        newEntries = Inserted(Lines(), size_t(row), entries);
        newValues = FValues->AllLines();
        while (newValues.Count() < size_t(row))
            newValues.Add({}); // the entries before them get values
        newValues = Inserted(newValues, size_t(row), values);
    });
    InsertingRows(row, row + int(entries.Count()) - 1, [&] {
        FRoles.Insert(row, int(entries.Count()));
        PutLines(std::move(newEntries), newValues);
    });
}

// Appended so that adding records costs what they add. A few are copied into
// place: a list that adopted the blocks of a line at a time would hold a block
// a line. As many as the list holds, or more, share the blocks they came in,
// and the list's own places are copied once. The values are appended first;
// a slot that refuses the insertion takes them back.
void RecordModel::AppendRecords(const LineList& entries, const LineList& values) {
    const int first = Count();
    const bool share = entries.Count() > 1 && entries.Count() >= size_t(first);
    LineList shared;
    OutOfMemoryAsInsertLineError([&] {
        if (share) {
            shared = Lines();
            shared.AddAll(entries);
        } else {
            size_t bytes = 0;
            for (size_t i = 0; i < entries.Count(); ++i)
                bytes += entries[i].size();
            EditLines().ReserveMore(entries.Count(), bytes); // so that the pushes below cannot fail
        }
        const OwnChange own(FChanging);
        if (values.Count() == 1)
            FValues->Add(String(values[0]));
        else
            FValues->AddAll(values);
    });
    try {
        InsertingRows(first, first + int(entries.Count()) - 1, [&] {
            if (share)
                EditLines() = std::move(shared);
            else
                for (size_t i = 0; i < entries.Count(); ++i)
                    EditLines().Add(entries[i]);
        });
    } catch (...) {
        const OwnChange own(FChanging);
        FValues->SetAll(Removed(FValues->Lines(), size_t(first), values.Count()));
        throw;
    }
}

void RecordModel::ResetRecords(const LineList& entries, const LineList& values,
                               const std::vector<uint32_t>* order) {
    CheckChangeable();
    FNewRows = {};
    CheckRoomForLines(0, std::max(entries.Count(), values.Count()));
    ItemRoles roles;
    if (order)
        OutOfMemoryAsInsertLineError([&] { roles = FRoles.Reordered(*order); });
    Resetting([&] {
        FRoles = std::move(roles);
        PutLines(entries, values);
    });
}

void RecordModel::sort(int column, Qt::SortOrder order) {
    if (column != 0)
        return;
    Contain("sorting the records", [&] {
        CheckChangeable();
        FNewRows = {};
        SharedOrder sorted;
        ListsRecords records = SortRecords(Lines(), FValues->Lines(), &sorted);
        std::vector<uint32_t> rows; // the old row of each record, in the new order
        ItemRoles roles;
        OutOfMemoryAsInsertLineError([&] {
            const auto entries = sorted->begin() + Count();
            rows.assign(sorted->begin(), entries);
            if (order == Qt::DescendingOrder) {
                std::reverse(rows.begin(), rows.end());
                std::vector<uint32_t> values = rows;
                values.insert(values.end(), entries, sorted->end()); // those beyond stay after
                records = {LineList::Select32(Lines(), rows),
                           LineList::Select32(FValues->Lines(), values)};
            }
            roles = FRoles.Reordered(rows);
        });
        Reordering(rows, [&] {
            FRoles = std::move(roles);
            PutLines(records.entries, records.values);
        });
    });
}

} // namespace qv
