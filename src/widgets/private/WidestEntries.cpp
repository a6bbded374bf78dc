// SPDX-License-Identifier: MIT
#include "private/WidestEntries.h"

#include "private/RecordModel.h"
#include "private/TextConversions.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <climits>

namespace qv {

namespace {

// Rows changed in one step up to this many are weighed one by one; past it
// the rows are dropped, and all are weighed at once when next asked for.
constexpr int WeighedRows = 1000;
// The largest bounds that a pass over every line keeps, measured first.
constexpr size_t KeptBounds = 4096;
// What QComboBox adds to an icon's width, between the icon and the text.
constexpr int IconSpacing = 4;

// Whether a record's decoration is an icon, as QComboBox::itemIcon() reads it.
bool IsIcon(const QVariant& decoration) {
    if (decoration.metaType() == QMetaType::fromType<QPixmap>())
        return !qvariant_cast<QPixmap>(decoration).isNull();
    return !qvariant_cast<QIcon>(decoration).isNull();
}

} // namespace

WidestEntries::WidestEntries(RecordModel& records) : FRecords(records) {
    const auto keep = [this](auto change) {
        return [this, change](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid())
                Keep([&] { (this->*change)(first, last); });
        };
    };
    FConnections = {
        QObject::connect(&records, &QAbstractItemModel::rowsInserted, &records,
                         keep(&WidestEntries::Inserted)),
        QObject::connect(&records, &QAbstractItemModel::rowsRemoved, &records,
                         keep(&WidestEntries::Removed)),
        QObject::connect(
            &records, &QAbstractItemModel::dataChanged, &records,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                    roles.contains(Qt::EditRole) || roles.contains(Qt::DecorationRole))
                    Keep([&] { Changed(first.row(), last.row()); });
            }),
        QObject::connect(&records, &QAbstractItemModel::modelReset, &records, [this] { Drop(); }),
        QObject::connect(&records, &QAbstractItemModel::layoutChanged, &records,
                         [this] { Drop(); }),
        QObject::connect(&records, &QAbstractItemModel::rowsMoved, &records, [this] { Drop(); }),
    };
}

WidestEntries::~WidestEntries() {
    for (const QMetaObject::Connection& connection : FConnections)
        QObject::disconnect(connection);
}

// A change that cannot be followed (memory ran out) drops the rows.
template <class Change> void WidestEntries::Keep(const Change& change) noexcept {
    if (!FValid)
        return;
    try {
        change();
    } catch (...) {
        Drop();
    }
}

std::vector<int> WidestEntries::Rows(const QFont& font, int iconWidth) {
    const bool newFont = !FBound || FBound->Font() != font;
    if (newFont)
        FBound.emplace(font);
    if (newFont || !FValid || iconWidth != FIconWidth) {
        FIconWidth = iconWidth;
        MeasureAll();
    }
    std::vector<int> rows;
    rows.reserve(FCandidates.size());
    for (const Candidate& candidate : FCandidates)
        rows.push_back(candidate.row);
    return rows;
}

int WidestEntries::FirstWithIcon() const {
    int first = -1;
    FRecords.ForEachRole(Qt::DecorationRole, [&](int row, const QVariant& decoration) {
        if (first < 0 && IsIcon(decoration))
            first = row;
    });
    return first;
}

bool WidestEntries::HasIcon(int row) const {
    return IsIcon(FRecords.Role(row, Qt::DecorationRole));
}

// Calls `visit(row, bound)` for every record, in order: the bound of its
// text's width, with its icon's where it has one.
template <class Visit> void WidestEntries::ForEachBound(const Visit& visit) {
    std::vector<int> icons;
    FRecords.ForEachRole(Qt::DecorationRole, [&](int row, const QVariant& decoration) {
        if (IsIcon(decoration))
            icons.push_back(row);
    });
    auto icon = icons.begin();
    constexpr int Batch = 256;
    std::array<std::string_view, Batch> lines;
    const int count = FRecords.Count();
    for (int first = 0; first < count; first += Batch) {
        const int n = std::min(Batch, count - first);
        FRecords.Lines().Views(size_t(first), size_t(n), lines.data());
        for (int k = 0; k < n; ++k) {
            const int row = first + k;
            double bound = FBound->Of(lines[size_t(k)]);
            if (icon != icons.end() && *icon == row) {
                bound += FIconWidth + IconSpacing;
                ++icon;
            }
            visit(row, bound);
        }
    }
}

// Measures the lines of the largest bounds, largest first, until no line left
// can reach the widest measured; where more lines than were kept may still
// reach it, a second pass measures each of them.
void WidestEntries::MeasureAll() {
    FValid = false;
    FCandidates.clear();
    FReached = INT_MIN;
    using Bound = std::pair<double, int>; // the bound, the row
    std::vector<Bound> largest;
    largest.reserve(KeptBounds + 1);
    // A heap of the largest kept, the smallest of them on top; sorted by it,
    // the largest first.
    const auto larger = [](const Bound& a, const Bound& b) { return a.first > b.first; };
    ForEachBound([&](int row, double bound) {
        if (largest.size() == KeptBounds && bound <= largest.front().first)
            return;
        largest.emplace_back(bound, row);
        std::push_heap(largest.begin(), largest.end(), larger);
        if (largest.size() > KeptBounds) {
            std::pop_heap(largest.begin(), largest.end(), larger);
            largest.pop_back();
        }
    });
    std::sort(largest.begin(), largest.end(), larger);
    std::vector<int> measured;
    for (const auto& [bound, row] : largest) {
        if (bound < FReached)
            break;
        Weigh(row, HasIcon(row));
        measured.push_back(row);
    }
    if (largest.size() == KeptBounds && largest.back().first >= FReached) {
        std::sort(measured.begin(), measured.end());
        ForEachBound([&](int row, double bound) {
            if (bound >= FReached && !std::binary_search(measured.begin(), measured.end(), row))
                Weigh(row, HasIcon(row));
        });
    }
    FValid = true;
}

// Measures `row` as QComboBox does, and keeps it where it may be the widest.
void WidestEntries::Weigh(int row, bool icon) {
    const QFontMetrics metrics(FBound->Font());
    const QString text = ToDisplayText(FRecords.At(row));
    const int advance = metrics.horizontalAdvance(text), ink = metrics.boundingRect(text).width();
    const int extra = icon ? FIconWidth + IconSpacing : 0;
    const int least = std::min(advance, ink) + extra, most = std::max(advance, ink) + extra;
    if (least > FReached) {
        FReached = least;
        std::erase_if(FCandidates, [&](const Candidate& c) { return c.width < FReached; });
    }
    if (most >= FReached)
        FCandidates.push_back({row, most});
}

bool WidestEntries::AnyWithin(int first, int last) const {
    return std::any_of(FCandidates.begin(), FCandidates.end(),
                       [&](const Candidate& c) { return c.row >= first && c.row <= last; });
}

void WidestEntries::Inserted(int first, int last) {
    const int added = last - first + 1;
    for (Candidate& candidate : FCandidates)
        if (candidate.row >= first)
            candidate.row += added;
    if (added > WeighedRows)
        return Drop();
    for (int row = first; row <= last; ++row)
        Changed(row, row);
}

void WidestEntries::Removed(int first, int last) {
    if (AnyWithin(first, last))
        return Drop(); // the widest may have gone
    for (Candidate& candidate : FCandidates)
        if (candidate.row > last)
            candidate.row -= last - first + 1;
}

void WidestEntries::Changed(int first, int last) {
    if (last - first + 1 > WeighedRows || AnyWithin(first, last))
        return Drop(); // the widest may have narrowed
    for (int row = first; row <= last && FValid; ++row) {
        const bool icon = HasIcon(row);
        if (FBound->Of(FRecords.At(row)) + (icon ? FIconWidth + IconSpacing : 0) >= FReached)
            Weigh(row, icon);
    }
}

} // namespace qv
