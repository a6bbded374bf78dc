#include "LineComparison.h"

#include <gtest/gtest.h>

#include <QLocale>

TEST(LineComparison, IgnoresCaseAndFollowsTheLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TLineComparison compare;
    EXPECT_EQ(compare.Compare("smith;15000", "Smith;15000"), 0);
    EXPECT_LT(compare.Compare("apple", "Banana"), 0);
    EXPECT_LT(compare.Compare("\xC3\xA9t\xC3\xA9", "f"), 0); // "été" sorts with the e's
    EXPECT_GT(compare.Compare("Zorro;1", "arnold;2"), 0);
}

TEST(LineComparison, SortedOrderIsStable) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<String> lines = {"b", "A", "a", "B", "a"};
    EXPECT_EQ(TLineComparison().SortedOrder(lines), (std::vector<size_t>{1, 2, 4, 0, 3}));
}
