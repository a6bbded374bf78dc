// SPDX-License-Identifier: MIT
#include "private/RecordModel.h"

#include "private/TextConversions.h"
#include "private/ValueLines.h"
#include <qvcombobox/Exception.h>

#include <algorithm>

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

} // namespace

RecordModel::RecordModel(QObject* parent)
    : StringListModel(parent), FValues(std::make_shared<ValueLines>()) {
    Listen();
}

RecordModel::~RecordModel() {
    FValues->Listen({});
}

void RecordModel::ShareValues(std::shared_ptr<ValueLines> values) {
    FValues->Listen({});
    FValues = std::move(values);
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
    if (first < Count())
        emit dataChanged(index(first), index(Count() - 1), {Qt::UserRole});
}

const LineList* RecordModel::LinesOf(int role) const {
    return role == Qt::UserRole ? &FValues->Lines() : StringListModel::LinesOf(role);
}

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::UserRole)
        return StringListModel::data(index, role);
    const LineList& values = FValues->Lines();
    if (!index.isValid() || index.row() >= Count() || size_t(index.row()) >= values.Count())
        return {};
    return ToQString(values[size_t(index.row())]);
}

bool RecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.model() != this || index.row() >= Count())
        return false;
    const String text = FromQString(value.toString());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        Replace(index.row(), text);
        return true;
    }
    if (role != Qt::UserRole)
        return false;
    SetValue(index.row(), text);
    emit dataChanged(index, index, {Qt::UserRole});
    return true;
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
    if (parent.isValid() || row < 0 || row > Count() || count <= 0)
        return false;
    const LineList empty{std::vector<String>(size_t(count))};
    InsertRecords(row, empty, empty);
    return true;
}

bool RecordModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > Count())
        return false;
    LineList entries, values;
    OutOfMemoryAsInsertLineError([&] {
        entries = Removed(Lines(), size_t(row), size_t(count));
        values = Removed(FValues->Lines(), size_t(row), size_t(count));
    });
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    EditLines() = std::move(entries);
    {
        const OwnChange own(FChanging);
        FValues->SetAll(values);
    }
    endRemoveRows();
    return true;
}

void RecordModel::InsertRecords(int row, const LineList& entries, const LineList& values) {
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
    beginInsertRows(QModelIndex(), row, row + int(entries.Count()) - 1);
    EditLines() = std::move(newEntries);
    {
        const OwnChange own(FChanging);
        FValues->SetAll(newValues);
    }
    endInsertRows();
}

// Appended so that adding records costs what they add. A few are copied into
// place: a list that adopted the blocks of a line at a time would hold a block
// a line. As many as the list holds, or more, share the blocks they came in,
// and the list's own places are copied once.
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
    beginInsertRows(QModelIndex(), first, first + int(entries.Count()) - 1);
    if (share)
        EditLines() = std::move(shared);
    else
        for (size_t i = 0; i < entries.Count(); ++i)
            EditLines().Add(entries[i]);
    endInsertRows();
}

void RecordModel::ResetRecords(const LineList& entries, const LineList& values) {
    CheckRoomForLines(0, entries.Count());
    beginResetModel();
    EditLines() = entries;
    {
        const OwnChange own(FChanging);
        FValues->SetAll(values);
    }
    endResetModel();
}

} // namespace qv
