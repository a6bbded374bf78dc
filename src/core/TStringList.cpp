#include "TStringList.h"

#include "Exception.h"
#include "LineComparison.h"

#include <algorithm>

int TStringList::Add(const String& s) {
    if (!FSorted) {
        FLines.push_back(s);
        return Count() - 1;
    }
    const TLineComparison comparison;
    const auto at =
        std::upper_bound(FLines.begin(), FLines.end(), s, [&](const String& a, const String& b) {
            return comparison.Compare(a, b) < 0;
        });
    const auto index = at - FLines.begin();
    FLines.insert(at, s);
    return static_cast<int>(index);
}

void TStringList::AddAll(std::vector<String> lines) {
    FLines.insert(FLines.end(), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    if (FSorted)
        Sort();
}

void TStringList::SetAll(std::vector<String> lines) {
    FLines = std::move(lines);
    if (FSorted)
        Sort();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !FSorted)
        Sort();
    FSorted = sorted;
}

void TStringList::Sort() {
    const std::vector<size_t> order = TLineComparison().SortedOrder(FLines);
    std::vector<String> sorted;
    sorted.reserve(FLines.size());
    for (size_t i : order)
        sorted.push_back(std::move(FLines[i]));
    FLines = std::move(sorted);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
}

String TStringList::Get(int index) const {
    CheckIndex(index);
    return FLines[index];
}

void TStringList::Put(int index, const String& s) {
    CheckIndex(index);
    FLines[index] = s;
}
