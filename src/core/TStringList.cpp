// SPDX-License-Identifier: MIT
#include <qvcombobox/TStringList.h>

#include "private/LineSort.h"
#include <qvcombobox/Exception.h>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// Lines added in sorted mode wait aside, each with its place among the list's
// lines, and are merged into them in one step when the lines are read or once
// this many wait: a multiple of the square root of the list's size, which
// balances the merges against the moves among the waiting lines, so that n
// adds move about n * sqrt(n) views instead of n * n.
size_t MergeEvery(size_t lines) {
    return std::clamp(size_t(4 * std::sqrt(double(lines))), size_t{1024}, size_t{1} << 16);
}
} // namespace

struct TStringList::Private {
    LineList storedLines;
    bool sorted = false;

    // In sorted mode: the comparison its adds use, the lines added since the
    // last merge (in the order they came) and where each goes, in list order.
    struct Placed {
        size_t before; // the index among storedLines it goes before
        size_t added;  // its index in waitingLines
    };
    std::unique_ptr<Collator> collator;
    LineList waitingLines;
    std::vector<Placed> places;

    const LineList& Merged();
    int AddSorted(const String& s);
};

const LineList& TStringList::Private::Merged() {
    if (places.empty())
        return storedLines;
    OutOfMemoryAsInsertLineError([&] {
        std::vector<size_t> before, added;
        before.reserve(places.size());
        added.reserve(places.size());
        for (const Placed& placed : places) {
            before.push_back(placed.before);
            added.push_back(placed.added);
        }
        storedLines.InsertAll(before, LineList::Select(waitingLines, added)); // all or nothing
    });
    waitingLines.Clear();
    places.clear();
    return storedLines;
}

int TStringList::Private::AddSorted(const String& s) {
    if (places.size() >= MergeEvery(storedLines.Count()))
        Merged();
    if (!collator)
        collator = std::make_unique<Collator>();
    const Collator& comparison = *collator;
    // Lines that come in order go straight to the end.
    if (places.empty() && (storedLines.IsEmpty() ||
                           comparison.Compare(s, storedLines[storedLines.Count() - 1]) >= 0)) {
        storedLines.Add(s);
        return static_cast<int>(storedLines.Count() - 1);
    }
    // The first line that sorts after `s`, among the list's lines, then among
    // the added lines that go to the same place.
    auto after = [&](size_t low, size_t high, auto lineAt) {
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (comparison.Compare(s, lineAt(middle)) < 0)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    const size_t before = after(0, storedLines.Count(), [&](size_t i) { return storedLines[i]; });
    const auto byPlace = [](const Placed& placed, size_t at) { return placed.before < at; };
    const size_t first =
        size_t(std::lower_bound(places.begin(), places.end(), before, byPlace) - places.begin());
    const size_t last = size_t(std::lower_bound(places.begin(), places.end(), before + 1, byPlace) -
                               places.begin());
    const size_t at = after(first, last, [&](size_t k) { return waitingLines[places[k].added]; });

    places.reserve(places.size() + 1); // so that the insert below cannot fail
    waitingLines.Add(s);
    places.insert(places.begin() + std::ptrdiff_t(at), Placed{before, waitingLines.Count() - 1});
    // Every line before it in the merged list: the list's lines before its
    // place, and the added lines before it.
    return static_cast<int>(before + at);
}

TStringList::TStringList() : d(std::make_unique<Private>()) {}

TStringList::TStringList(LineList lines) : d(std::make_unique<Private>()) {
    d->storedLines = std::move(lines);
}

TStringList::~TStringList() = default;

int TStringList::Count() const {
    return static_cast<int>(d->storedLines.Count() + d->places.size());
}

void TStringList::Clear() {
    d->storedLines.Clear();
    d->waitingLines.Clear();
    d->places.clear();
}

LineList TStringList::AllLines() const {
    return d->Merged();
}

bool TStringList::Sorted() const {
    return d->sorted;
}

const LineList& TStringList::Lines() const {
    return d->Merged();
}

int TStringList::Add(const String& s) {
    CheckRoomForLines(size_t(Count()), 1);
    if (d->sorted)
        return d->AddSorted(s);
    d->storedLines.Add(s);
    return Count() - 1;
}

void TStringList::AddAll(const LineList& lines) {
    CheckRoomForLines(size_t(Count()), lines.Count());
    d->Merged();
    d->storedLines.AddAll(lines);
    if (d->sorted)
        Sort();
}

void TStringList::SetAll(const LineList& lines) {
    CheckRoomForLines(0, lines.Count());
    d->storedLines = lines;
    d->waitingLines.Clear();
    d->places.clear();
    if (d->sorted)
        Sort();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !d->sorted)
        Sort();
    if (!sorted) {
        d->Merged();
        d->collator.reset();
    }
    d->sorted = sorted;
}

void TStringList::Sort() {
    const std::vector<uint32_t> order = SortedOrder(Collator(), d->storedLines);
    d->storedLines = LineList::Select32(d->storedLines, order);
}

String TStringList::Get(int index) const {
    const LineList& lines = d->Merged();
    CheckListIndex(index, lines.Count());
    return String(lines[size_t(index)]);
}

void TStringList::Put(int index, const String& s) {
    d->Merged();
    CheckListIndex(index, d->storedLines.Count());
    d->storedLines.Set(size_t(index), s);
}

} // namespace qv
