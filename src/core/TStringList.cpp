// SPDX-License-Identifier: MIT
#include "TStringList.h"

#include "Exception.h"
#include "LineComparison.h"

#include <algorithm>

namespace qv {

int TStringList::Add(const String& s) {
    CheckRoomForLines(FLines.size(), 1);
    if (!FSorted) {
        FLines.push_back(s);
        return Count() - 1;
    }
    const TLineComparison comparison;
    size_t low = 0, high = FLines.size(); // the first line that sorts after `s`
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (comparison.Compare(s, FLines[middle]) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    FLines.insert(low, s);
    return static_cast<int>(low);
}

void TStringList::AddAll(const TLines& lines) {
    CheckRoomForLines(FLines.size(), lines.size());
    FLines.append(lines);
    if (FSorted)
        Sort();
}

void TStringList::SetAll(const TLines& lines) {
    CheckRoomForLines(0, lines.size());
    FLines = lines;
    if (FSorted)
        Sort();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !FSorted)
        Sort();
    FSorted = sorted;
}

void TStringList::Sort() {
    const std::vector<size_t> order = TLineComparison().SortedOrder(
        FLines.size(), [this](size_t i, String&) { return FLines[i]; });
    FLines = TLines::Select(FLines, order);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
}

String TStringList::Get(int index) const {
    CheckIndex(index);
    return String(FLines[size_t(index)]);
}

void TStringList::Put(int index, const String& s) {
    CheckIndex(index);
    FLines.set(size_t(index), s);
}

} // namespace qv
