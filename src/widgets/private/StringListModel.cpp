// SPDX-License-Identifier: MIT
#include "private/StringListModel.h"

#include "private/TextConversions.h"
#include <qvcombobox/Exception.h>

#include <algorithm>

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
    if (role == Qt::AccessibleDescriptionRole && FDescribe)
        return FDescribe(index.row());
    return {};
}

namespace {

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether `line` matches `text` as the flags ask: its shown text (its first
// 4096 bytes, as text) where `shown`, else the whole of it, as the model's
// data gives each.
class LineMatcher {
public:
    LineMatcher(const QString& text, Qt::MatchFlags flags, bool shown)
        : FText(text), FBytes(FromQString(text)), FShown(shown),
          FStartsWith((flags & Qt::MatchTypeMask) == Qt::MatchStartsWith),
          FSensitivity(flags.testFlag(Qt::MatchCaseSensitive) ||
                               (flags & Qt::MatchTypeMask) == Qt::MatchExactly
                           ? Qt::CaseSensitive
                           : Qt::CaseInsensitive) {}

    bool Matches(std::string_view line) const {
        // An ASCII byte is the character it shows; one that differs from an
        // ASCII first character of the text rules the line out.
        if (!line.empty() && !FBytes.empty() && IsAscii(line[0]) && IsAscii(FBytes[0])) {
            const bool differ = FSensitivity == Qt::CaseSensitive
                                    ? line[0] != FBytes[0]
                                    : AsciiLower(line[0]) != AsciiLower(FBytes[0]);
            if (differ)
                return false;
        }
        if (!FStartsWith)
            return Text(line).compare(FText, FSensitivity) == 0;
        // Enough bytes for the text's characters, each at most 3 bytes a unit.
        const size_t head = size_t(FText.size()) * 3 + 4;
        return Text(head < line.size() && head <= 4096 ? line.substr(0, head) : line)
            .startsWith(FText, FSensitivity);
    }

private:
    QString Text(std::string_view line) const {
        return FShown ? ToDisplayText(line) : ToQString(line);
    }

    QString FText;
    String FBytes;
    bool FShown;
    bool FStartsWith;
    Qt::CaseSensitivity FSensitivity;
};

} // namespace

const TLines* StringListModel::LinesOf(int role) const {
    return role == Qt::DisplayRole || role == Qt::EditRole ? &FLines : nullptr;
}

QModelIndexList StringListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                       int hits, Qt::MatchFlags flags) const {
    const int type = int(flags & Qt::MatchTypeMask);
    const TLines* lines = LinesOf(role);
    const bool handled =
        lines && value.metaType() == QMetaType::fromType<QString>() &&
        (type == Qt::MatchExactly || type == Qt::MatchFixedString || type == Qt::MatchStartsWith) &&
        start.isValid() && start.model() == this;
    if (!handled)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const LineMatcher matcher(value.toString(), flags,
                              role == Qt::DisplayRole || role == Qt::EditRole);
    QModelIndexList found;
    const int count = std::min(int(lines->size()), Count()), first = start.row();
    const bool wrap = flags.testFlag(Qt::MatchWrap);
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
        const int from = pass == 0 ? first : 0, to = pass == 0 ? count : std::min(first, count);
        for (int row = from; row < to && (hits < 0 || found.size() < hits); ++row)
            if (matcher.Matches((*lines)[size_t(row)]))
                found.append(createIndex(row, 0));
    }
    return found;
}

int StringListModel::Append(const String& line) {
    CheckRoomForLines(FLines.size(), 1);
    OutOfMemoryAsInsertLineError(
        [&] { FLines.ReserveMore(1, line.size()); }); // so the push cannot fail
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    FLines.push_back(line);
    endInsertRows();
    return row;
}

void StringListModel::AppendAll(const TLines& more) {
    if (more.empty())
        return;
    CheckRoomForLines(FLines.size(), more.size());
    TLines lines = FLines; // made aside, so that a failure changes nothing
    OutOfMemoryAsInsertLineError([&] { lines.append(more); });
    const int first = Count();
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
    CheckListIndex(index, size_t(Count()));
    OutOfMemoryAsInsertLineError([&] { FLines.set(size_t(index), line); });
    const QModelIndex at = this->index(index);
    emit dataChanged(at, at);
}

} // namespace qv
