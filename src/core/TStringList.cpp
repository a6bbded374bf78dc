// SPDX-License-Identifier: MIT
#include "TStringList.h"

#include "Exception.h"
#include "LineComparison.h"

#include <algorithm>

namespace qv {

struct TStringList::Private {
    TLines FLines;
    bool FSorted = false;
};

TStringList::TStringList() : d(std::make_unique<Private>()) {}

TStringList::TStringList(TLines lines) : d(std::make_unique<Private>(Private{std::move(lines)})) {}

TStringList::~TStringList() = default;

int TStringList::Count() const {
    return static_cast<int>(d->FLines.size());
}

void TStringList::Clear() {
    d->FLines.clear();
}

TLines TStringList::AllLines() const {
    return d->FLines;
}

bool TStringList::Sorted() const {
    return d->FSorted;
}

const TLines& TStringList::Lines() const {
    return d->FLines;
}

int TStringList::Add(const String& s) {
    CheckRoomForLines(d->FLines.size(), 1);
    if (!d->FSorted) {
        d->FLines.push_back(s);
        return Count() - 1;
    }
    const TLineComparison comparison;
    size_t low = 0, high = d->FLines.size(); // the first line that sorts after `s`
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (comparison.Compare(s, d->FLines[middle]) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    d->FLines.insert(low, s);
    return static_cast<int>(low);
}

void TStringList::AddAll(const TLines& lines) {
    CheckRoomForLines(d->FLines.size(), lines.size());
    d->FLines.append(lines);
    if (d->FSorted)
        Sort();
}

void TStringList::SetAll(const TLines& lines) {
    CheckRoomForLines(0, lines.size());
    d->FLines = lines;
    if (d->FSorted)
        Sort();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !d->FSorted)
        Sort();
    d->FSorted = sorted;
}

void TStringList::Sort() {
    const std::vector<size_t> order = TLineComparison().SortedOrder(
        d->FLines.size(), [this](size_t i, String&) { return d->FLines[i]; });
    d->FLines = TLines::Select(d->FLines, order);
}

String TStringList::Get(int index) const {
    CheckListIndex(index, d->FLines.size());
    return String(d->FLines[size_t(index)]);
}

void TStringList::Put(int index, const String& s) {
    CheckListIndex(index, d->FLines.size());
    d->FLines.set(size_t(index), s);
}

} // namespace qv
