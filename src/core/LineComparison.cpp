#include "LineComparison.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {
QString Decode(const String& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

TLineComparison::TLineComparison() : FCollator(std::make_unique<QCollator>(QLocale())) {
    FCollator->setCaseSensitivity(Qt::CaseInsensitive);
}

TLineComparison::~TLineComparison() = default;

int TLineComparison::Compare(const String& a, const String& b) const {
    return FCollator->compare(Decode(a), Decode(b));
}

std::vector<size_t> TLineComparison::SortedOrder(const std::vector<String>& lines) const {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(lines.size());
    for (const String& line : lines)
        keys.push_back(FCollator->sortKey(Decode(line)));
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}
