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
    TLines FLines;
    bool FSorted = false;

    // In sorted mode: the comparison its adds use, the lines added since the
    // last merge (in the order they came) and where each goes, in list order.
    struct Placed {
        size_t before; // the index among FLines it goes before
        size_t added;  // its index in FAdded
    };
    std::unique_ptr<Collator> FCollator;
    TLines FAdded;
    std::vector<Placed> FPlaced;

    const TLines& Merged();
    int AddSorted(const String& s);
};

const TLines& TStringList::Private::Merged() {
    if (FPlaced.empty())
        return FLines;
    OutOfMemoryAsInsertLineError([&] {
        std::vector<size_t> before, added;
        before.reserve(FPlaced.size());
        added.reserve(FPlaced.size());
        for (const Placed& placed : FPlaced) {
            before.push_back(placed.before);
            added.push_back(placed.added);
        }
        FLines.InsertAll(before, TLines::Select(FAdded, added)); // all or nothing
    });
    FAdded.clear();
    FPlaced.clear();
    return FLines;
}

int TStringList::Private::AddSorted(const String& s) {
    if (FPlaced.size() >= MergeEvery(FLines.size()))
        Merged();
    if (!FCollator)
        FCollator = std::make_unique<Collator>();
    const Collator& comparison = *FCollator;
    // Lines that come in order go straight to the end.
    if (FPlaced.empty() &&
        (FLines.empty() || comparison.Compare(s, FLines[FLines.size() - 1]) >= 0)) {
        FLines.push_back(s);
        return static_cast<int>(FLines.size() - 1);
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
    const size_t before = after(0, FLines.size(), [&](size_t i) { return FLines[i]; });
    const auto byPlace = [](const Placed& placed, size_t at) { return placed.before < at; };
    const size_t first =
        size_t(std::lower_bound(FPlaced.begin(), FPlaced.end(), before, byPlace) - FPlaced.begin());
    const size_t last = size_t(
        std::lower_bound(FPlaced.begin(), FPlaced.end(), before + 1, byPlace) - FPlaced.begin());
    const size_t at = after(first, last, [&](size_t k) { return FAdded[FPlaced[k].added]; });

    FPlaced.reserve(FPlaced.size() + 1); // so that the insert below cannot fail
    FAdded.push_back(s);
    FPlaced.insert(FPlaced.begin() + std::ptrdiff_t(at), Placed{before, FAdded.size() - 1});
    // Every line before it in the merged list: the list's lines before its
    // place, and the added lines before it.
    return static_cast<int>(before + at);
}

TStringList::TStringList() : d(std::make_unique<Private>()) {}

TStringList::TStringList(TLines lines) : d(std::make_unique<Private>()) {
    d->FLines = std::move(lines);
}

TStringList::~TStringList() = default;

int TStringList::Count() const {
    return static_cast<int>(d->FLines.size() + d->FPlaced.size());
}

void TStringList::Clear() {
    d->FLines.clear();
    d->FAdded.clear();
    d->FPlaced.clear();
}

TLines TStringList::AllLines() const {
    return d->Merged();
}

bool TStringList::Sorted() const {
    return d->FSorted;
}

const TLines& TStringList::Lines() const {
    return d->Merged();
}

int TStringList::Add(const String& s) {
    CheckRoomForLines(size_t(Count()), 1);
    if (d->FSorted)
        return d->AddSorted(s);
    d->FLines.push_back(s);
    return Count() - 1;
}

void TStringList::AddAll(const TLines& lines) {
    CheckRoomForLines(size_t(Count()), lines.size());
    d->Merged();
    d->FLines.append(lines);
    if (d->FSorted)
        Sort();
}

void TStringList::SetAll(const TLines& lines) {
    CheckRoomForLines(0, lines.size());
    d->FLines = lines;
    d->FAdded.clear();
    d->FPlaced.clear();
    if (d->FSorted)
        Sort();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !d->FSorted)
        Sort();
    if (!sorted) {
        d->Merged();
        d->FCollator.reset();
    }
    d->FSorted = sorted;
}

void TStringList::Sort() {
    const std::vector<uint32_t> order = SortedOrder(Collator(), d->FLines);
    d->FLines = TLines::Select32(d->FLines, order);
}

String TStringList::Get(int index) const {
    const TLines& lines = d->Merged();
    CheckListIndex(index, lines.size());
    return String(lines[size_t(index)]);
}

void TStringList::Put(int index, const String& s) {
    d->Merged();
    CheckListIndex(index, d->FLines.size());
    d->FLines.set(size_t(index), s);
}

} // namespace qv
