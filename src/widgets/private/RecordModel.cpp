// SPDX-License-Identifier: MIT
#include "private/RecordModel.h"

#include "private/TextConversions.h"
#include "private/ValueLines.h"
#include <qvcombobox/Exception.h>

#include <algorithm>

namespace qv {

namespace {

// `lines` with `more` inserted before line `row`.
TLines Inserted(const TLines& lines, size_t row, const TLines& more) {
    TLines result = lines;
    if (row >= result.size())
        result.append(more);
    else
        result.InsertAll(std::vector<size_t>(more.size(), row), more);
    return result;
}

// `lines` without lines first..first+count-1 (those of them it has).
TLines Removed(const TLines& lines, size_t first, size_t count) {
    std::vector<uint32_t> kept;
    kept.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (i < first || i >= first + count)
            kept.push_back(uint32_t(i));
    return TLines::Select32(lines, kept);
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

const TLines* RecordModel::LinesOf(int role) const {
    return role == Qt::UserRole ? &FValues->Lines() : StringListModel::LinesOf(role);
}

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::UserRole)
        return StringListModel::data(index, role);
    const TLines& values = FValues->Lines();
    if (!index.isValid() || index.row() >= Count() || size_t(index.row()) >= values.size())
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
    TLines values = FValues->AllLines();
    OutOfMemoryAsInsertLineError([&] {
        while (values.size() < size_t(row))
            values.push_back({});
        values.push_back(value);
    });
    FValues->SetAll(values);
}

bool RecordModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || row > Count() || count <= 0)
        return false;
    const TLines empty{std::vector<String>(size_t(count))};
    InsertRecords(row, empty, empty);
    return true;
}

bool RecordModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > Count())
        return false;
    TLines entries, values;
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

void RecordModel::InsertRecords(int row, const TLines& entries, const TLines& values) {
    if (entries.empty())
        return;
    CheckRoomForLines(size_t(Count()), entries.size());
    if (row == Count() && FValues->Count() == row)
        return AppendRecords(entries, values);
    TLines newEntries, newValues;
    OutOfMemoryAsInsertLineError([&] {
        newEntries = Inserted(Lines(), size_t(row), entries);
        newValues = FValues->AllLines();
        while (newValues.size() < size_t(row))
            newValues.push_back({}); // the entries before them get values
        newValues = Inserted(newValues, size_t(row), values);
    });
    beginInsertRows(QModelIndex(), row, row + int(entries.size()) - 1);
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
void RecordModel::AppendRecords(const TLines& entries, const TLines& values) {
    const int first = Count();
    const bool share = entries.size() > 1 && entries.size() >= size_t(first);
    TLines shared;
    OutOfMemoryAsInsertLineError([&] {
        if (share) {
            shared = Lines();
            shared.append(entries);
        } else {
            size_t bytes = 0;
            for (size_t i = 0; i < entries.size(); ++i)
                bytes += entries[i].size();
            EditLines().ReserveMore(entries.size(), bytes); // so that the pushes below cannot fail
        }
        const OwnChange own(FChanging);
        if (values.size() == 1)
            FValues->Add(String(values[0]));
        else
            FValues->AddAll(values);
    });
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    if (share)
        EditLines() = std::move(shared);
    else
        for (size_t i = 0; i < entries.size(); ++i)
            EditLines().push_back(entries[i]);
    endInsertRows();
}

void RecordModel::ResetRecords(const TLines& entries, const TLines& values) {
    CheckRoomForLines(0, entries.size());
    beginResetModel();
    EditLines() = entries;
    {
        const OwnChange own(FChanging);
        FValues->SetAll(values);
    }
    endResetModel();
}

} // namespace qv
