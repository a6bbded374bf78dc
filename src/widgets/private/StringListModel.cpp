// SPDX-License-Identifier: MIT
#include "private/StringListModel.h"

#include "private/TextConversions.h"
#include <qvcombobox/Exception.h>

#include <algorithm>
#include <array>

namespace qv {

StringListModel::StringListModel(QObject* parent) : QAbstractListModel(parent) {
    // Every change of the lines tells one of these, whoever makes it.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { LinesChanged(true); });
    connect(
        this, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex&, int first, int last) { LinesChanged(last - first >= 1000); });
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this] { LinesChanged(false); });
    connect(this, &QAbstractItemModel::rowsMoved, this, [this] { LinesChanged(false); });
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] { LinesChanged(false); });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                    roles.contains(Qt::EditRole))
                    LinesChanged(false);
            });
}

// After many lines changed, their heads are made at once, ready for the first
// key typed; after a few, from the next search on.
void StringListModel::LinesChanged(bool many) {
    if (many && Count() >= HeadsFrom)
        FHeads.Renew(FLines);
    else
        FHeads.Drop();
}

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
    return Refusing("a line's data", QVariant(), [&]() -> QVariant {
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            if (RuledOutOfCompletion(index.row()))
                return {}; // no match for the completer, which needs no text to tell
            return TextOf(At(index.row()));
        }
        if (role == Qt::AccessibleDescriptionRole && FDescribe)
            return FDescribe(index.row());
        return {};
    });
}

QString StringListModel::TextOf(std::string_view line) const {
    return FWhole && !FPainting ? ToQString(line) : ToDisplayText(line);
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

    // Whether a line whose first byte is `first` (0 for an empty line) may
    // match. An ASCII byte is the character it shows, so one that differs from
    // an ASCII first character of the text rules the line out, and so does an
    // empty line. A character that is not ASCII can only stand for an ASCII one
    // when letter case is ignored, and then only as the Kelvin sign (E2 84 AA)
    // for "k" or the long s (C5 BF) for "s", which fold to them.
    bool MayMatch(uint8_t first) const {
        if (FBytes.empty() || !IsAscii(FBytes[0]))
            return true;
        const char wanted = FBytes[0], c = char(first);
        if (first == 0)
            return wanted == 0;
        if (IsAscii(c))
            return FSensitivity == Qt::CaseSensitive ? c == wanted
                                                     : AsciiLower(c) == AsciiLower(wanted);
        const char letter = AsciiLower(wanted);
        return FSensitivity == Qt::CaseInsensitive &&
               ((letter == 'k' && first == 0xE2) || (letter == 's' && first == 0xC5));
    }

    // Whether a line of `size` bytes may match, as Matches judges it.
    bool MayMatchSize(size_t size) const {
        return !Sized(size) || (size >= FBytes.size() && size <= FMostBytes);
    }

    // Whether most lines are ruled out by their size alone, never read: an
    // exact search for ASCII text.
    bool RulesOutBySize() const { return FAscii && !FBytes.empty() && !FStartsWith; }

    bool Matches(std::string_view line) const {
        // A text of ASCII characters (not none: an empty line starts with no
        // text for Qt) against a line shown whole: each of the text's
        // characters is one byte of the line, or at most three of one that
        // folds to it, so a line of another size is ruled out before any of
        // its bytes is read, and bytes that are all ASCII are compared as they
        // are.
        const bool sized = Sized(line.size());
        const size_t size = FBytes.size();
        if (!MayMatchSize(line.size()) || !MayMatch(LineHeads::HeadOf(line).first))
            return false;
        if (sized) {
            const std::string_view compared = FStartsWith ? line.substr(0, size) : line;
            if (AllAscii(compared))
                return compared.size() == size && SameAscii(compared);
        }
        if (!FStartsWith)
            return Text(line).compare(FText, FSensitivity) == 0;
        // Enough bytes for the text's characters, each at most 3 bytes a unit.
        const size_t head = size_t(FText.size()) * 3 + 4;
        return Text(head < line.size() && head <= 4096 ? line.substr(0, head) : line)
            .startsWith(FText, FSensitivity);
    }

private:
    static constexpr size_t ShownBytes = 4096; // of a line, as ToDisplayText shows it

    // The most bytes a line that matches can have, where Sized: those of the
    // text, and in an exact search with letter case ignored, two more for
    // each "k" (a Kelvin sign folds to it) and one for each "s" (a long s).
    size_t MostBytes() const {
        if (FStartsWith)
            return SIZE_MAX;
        if (FSensitivity == Qt::CaseSensitive)
            return FBytes.size();
        const auto count = [&](char letter) {
            return size_t(std::count_if(FBytes.begin(), FBytes.end(),
                                        [&](char c) { return AsciiLower(c) == letter; }));
        };
        return FBytes.size() + 2 * count('k') + count('s');
    }
    bool Sized(size_t size) const {
        return FAscii && !FBytes.empty() && (!FShown || size <= ShownBytes);
    }
    static bool AllAscii(std::string_view bytes) {
        return std::all_of(bytes.begin(), bytes.end(), IsAscii);
    }
    bool SameAscii(std::string_view bytes) const {
        if (FSensitivity == Qt::CaseSensitive)
            return bytes == FBytes;
        return std::equal(bytes.begin(), bytes.end(), FBytes.begin(), FBytes.end(),
                          [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
    }

    QString Text(std::string_view line) const {
        return FShown ? ToDisplayText(line) : ToQString(line);
    }

    QString FText;
    String FBytes;
    bool FAscii = AllAscii(FBytes);
    bool FShown;
    bool FStartsWith;
    Qt::CaseSensitivity FSensitivity;
    size_t FMostBytes = MostBytes();
};

// The rows from `from` to `to` whose heads may match and whose lines do; up
// to `wanted` of them (-1: all). The heads are judged a window of rows at a
// time, each of their two bytes by a table of the 256 it can be. Where many in a window may
// match, the window's lines are taken in one pass, in order; where few, one
// by one. Then the bytes of those whose size may match are asked for before
// any is read, so that their fetches from memory overlap.
std::vector<int> RowsByHeads(const LineList& lines, const LineHeads::Heads& heads,
                             const LineMatcher& matcher, int from, int to, int wanted) {
    constexpr int Window = 2048, Many = 64;
    std::array<uint8_t, 256> mayFirst{}, maySize{}; // 1 where it may
    for (size_t byte = 0; byte < 256; ++byte) {
        mayFirst[byte] = matcher.MayMatch(uint8_t(byte));
        maySize[byte] = byte == LineHeads::MaxSize || matcher.MayMatchSize(byte);
    }
    std::array<int, Window + 1> candidates;
    std::array<std::string_view, Window> window, views;
    std::vector<int> rows;
    for (int row = from; row < to && int(rows.size()) != wanted; row += Window) {
        const int end = std::min(to, row + Window);
        int n = 0;
        for (int r = row; r < end; ++r) { // with no branch to mispredict
            const LineHeads::Head head = heads[size_t(r)];
            candidates[size_t(n)] = r;
            n += mayFirst[head.first] & maySize[head.size];
        }
        if (n >= Many)
            lines.Views(size_t(row), size_t(end - row), window.data());
        for (int k = 0; k < n; ++k) {
            const size_t at = size_t(candidates[size_t(k)]);
            views[size_t(k)] = n >= Many ? window[at - size_t(row)] : lines[at];
            if (matcher.MayMatchSize(views[size_t(k)].size()))
                __builtin_prefetch(views[size_t(k)].data());
        }
        for (int k = 0; k < n && int(rows.size()) != wanted; ++k)
            if (matcher.Matches(views[size_t(k)]))
                rows.push_back(candidates[size_t(k)]);
    }
    return rows;
}

// The same from the lines alone, a batch of them at a time. Where a line's
// bytes are read (not its size alone), those some lines ahead are asked for,
// so that their fetches from memory overlap.
std::vector<int> RowsByLines(const LineList& lines, const LineMatcher& matcher, int from, int to,
                             int wanted) {
    constexpr int Batch = 256, Ahead = 16;
    const bool prefetch = !matcher.RulesOutBySize();
    std::array<std::string_view, Batch> views;
    std::vector<int> rows;
    for (int row = from; row < to && int(rows.size()) != wanted; row += Batch) {
        const int n = std::min(Batch, to - row);
        lines.Views(size_t(row), size_t(n), views.data());
        for (int k = 0; k < n && int(rows.size()) != wanted; ++k) {
            if (prefetch && k + Ahead < n)
                __builtin_prefetch(views[size_t(k + Ahead)].data());
            if (matcher.Matches(views[size_t(k)]))
                rows.push_back(row + k);
        }
    }
    return rows;
}

} // namespace

const LineList* StringListModel::LinesOf(int role) const {
    return role == Qt::DisplayRole || role == Qt::EditRole ? &FLines : nullptr;
}

QModelIndexList StringListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                       int hits, Qt::MatchFlags flags) const {
    return Refusing("a search of the lines", QModelIndexList(),
                    [&] { return Match(start, role, value, hits, flags); });
}

QModelIndexList StringListModel::Match(const QModelIndex& start, int role, const QVariant& value,
                                       int hits, Qt::MatchFlags flags) const {
    const int type = int(flags & Qt::MatchTypeMask);
    const LineList* lines = LinesOf(role);
    const bool handled =
        lines && value.metaType() == QMetaType::fromType<QString>() &&
        (type == Qt::MatchExactly || type == Qt::MatchFixedString || type == Qt::MatchStartsWith) &&
        start.isValid() && start.model() == this;
    if (!handled)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const LineMatcher matcher(value.toString(), flags,
                              !FWhole && (role == Qt::DisplayRole || role == Qt::EditRole));
    const LineHeads::Heads* heads = nullptr;
    if (lines == &FLines && Count() >= HeadsFrom) {
        heads = FHeads.Ready();
        if (heads && heads->size() != FLines.Count())
            heads = nullptr; // not this list's (never so: any change drops them)
        if (!heads && !FHeads.Held())
            FHeads.Renew(FLines); // this search waits for them past its first lines
    }
    QModelIndexList found;
    auto search = [&](int from, int to) {
        const int wanted = hits < 0 ? -1 : hits - int(found.size());
        if (wanted == 0 || from >= to)
            return;
        const std::vector<int> rows = heads ? RowsByHeads(*lines, *heads, matcher, from, to, wanted)
                                            : RowsByLines(*lines, matcher, from, to, wanted);
        for (const int row : rows)
            found.append(createIndex(row, 0));
    };
    // While the heads are in the making, the lines just after the start are
    // read as they are, since a hit is often near; past them the search waits
    // for the heads, which every core makes, rather than read every line on
    // one.
    bool probing = lines == &FLines && !heads && FHeads.Held();
    const int count = std::min(int(lines->Count()), Count()), first = start.row();
    const bool wrap = flags.testFlag(Qt::MatchWrap);
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
        int from = pass == 0 ? first : 0;
        const int to = pass == 0 ? count : std::min(first, count);
        if (probing) {
            const int probed = std::min(to, from + ProbedRows);
            search(from, probed);
            from = probed;
            probing = false;
            if (hits < 0 || found.size() < hits)
                heads = FHeads.Wait();
        }
        search(from, to);
    }
    return found;
}

void StringListModel::BeginCompleting(const QString& text, Qt::CaseSensitivity sensitivity) {
    FMayComplete = nullptr;
    const LineMatcher matcher(text,
                              sensitivity == Qt::CaseSensitive
                                  ? Qt::MatchStartsWith | Qt::MatchCaseSensitive
                                  : Qt::MatchFlags(Qt::MatchStartsWith),
                              !FWhole);
    std::array<bool, 256> mayFirst{}, maySize{};
    for (size_t byte = 0; byte < 256; ++byte) {
        mayFirst[byte] = matcher.MayMatch(uint8_t(byte));
        maySize[byte] = byte == LineHeads::MaxSize || matcher.MayMatchSize(byte);
    }
    const LineHeads::Heads* heads = Count() >= HeadsFrom ? FHeads.Ready() : nullptr;
    if (heads && heads->size() != FLines.Count())
        heads = nullptr;
    FMayComplete = [this, heads, mayFirst, maySize](int row) {
        const LineHeads::Head head =
            heads ? (*heads)[size_t(row)] : LineHeads::HeadOf(FLines[size_t(row)]);
        return mayFirst[head.first] && maySize[head.size];
    };
}

int StringListModel::Append(const String& line) {
    CheckRoomForLines(FLines.Count(), 1);
    FHeads.Settle();
    OutOfMemoryAsInsertLineError(
        [&] { FLines.ReserveMore(1, line.size()); }); // so the push cannot fail
    const int row = Count();
    InsertingRows(row, row, [&] { FLines.Add(line); });
    return row;
}

void StringListModel::AppendAll(const LineList& more) {
    if (more.IsEmpty())
        return;
    CheckRoomForLines(FLines.Count(), more.Count());
    LineList lines = FLines; // made aside, so that a failure changes nothing
    OutOfMemoryAsInsertLineError([&] { lines.AddAll(more); });
    const int first = Count();
    InsertingRows(first, first + static_cast<int>(more.Count()) - 1,
                  [&] { FLines = std::move(lines); });
}

void StringListModel::Reset(const LineList& lines) {
    CheckRoomForLines(0, lines.Count());
    Resetting([&] { FLines = lines; });
}

void StringListModel::Replace(int index, const String& line) {
    CheckListIndex(index, size_t(Count()));
    FHeads.Settle();
    OutOfMemoryAsInsertLineError([&] { FLines.Set(size_t(index), line); });
    TellChanged(index, index);
}

void StringListModel::TellChanged(int first, int last, std::initializer_list<int> roles) {
    Contain(SlotRaised, [&] { emit dataChanged(index(first), index(last), QList<int>(roles)); });
}

void StringListModel::Reordering(const std::vector<uint32_t>& order,
                                 const std::function<void()>& change) {
    std::vector<int> rowOf; // the new row of each line
    OutOfMemoryAsInsertLineError([&] { rowOf.resize(order.size()); });
    for (size_t i = 0; i < order.size(); ++i)
        rowOf[order[i]] = int(i);
    Contain(SlotRaised, [&] { emit layoutAboutToBeChanged({}, VerticalSortHint); });
    // Taken after the signal before, on which views and selections keep
    // what they hold as indexes.
    QModelIndexList from, to;
    try {
        OutOfMemoryAsInsertLineError([&] {
            from = persistentIndexList();
            to.reserve(from.size());
            for (const QModelIndex& kept : from)
                to << (kept.row() < int(rowOf.size()) ? createIndex(rowOf[size_t(kept.row())], 0)
                                                      : kept);
        });
    } catch (...) {
        Contain(SlotRaised, [&] { emit layoutChanged({}, VerticalSortHint); });
        throw;
    }
    change();
    changePersistentIndexList(from, to);
    Contain(SlotRaised, [&] { emit layoutChanged({}, VerticalSortHint); });
    LinesChanged(true);
}

} // namespace qv
