#include "LineComparison.h"
#include "Locales.h"

#include <gtest/gtest.h>

#include <random>

using namespace qv;

class LineComparison : public ::testing::Test, public InLocale {};
QV_IN_SORT_LOCALES(LineComparison);

TEST_P(LineComparison, IgnoresCaseAndPutsAccentsBesideTheirLetters) {
    const TLineComparison compare;
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"smith;15000", "Smith;15000", 0},
        {"SMITH", "smith", 0},
        {"apple", "Banana", -1},
        {"Banana", "cherry", -1},
        {"Zorro;1", "arnold;2", 1},
        {"\xc3\xa9t\xc3\xa9", "f", -1}, // "été" sorts with the e's
        {"e", "\xc3\xa9", -1},          // accents count after the letters
        {"\xc3\x89mile", "emile", 1},   // "Émile"
        {"Smith;34000", "Smith;9", -1}, // text, not numbers
        {"", "a", -1},
        {"\xff\xfe", "\xff\xfe", 0}, // invalid UTF-8 compares too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare.Compare(c.a, c.b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(compare.Compare(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

TEST_P(LineComparison, SortedOrderIsStable) {
    const std::vector<String> lines = {"b", "A", "a", "B", "a"};
    EXPECT_EQ(TLineComparison().SortedOrder(lines), (std::vector<size_t>{1, 2, 4, 0, 3}));
}

// Many lines (enough to be sorted by several threads), made to share long key
// prefixes, with duplicates, case variants, accents and invalid bytes: the order
// agrees with Compare on every neighbour, and equal lines keep their order.
TEST_P(LineComparison, SortedOrderAgreesWithCompare) {
    std::mt19937 random(7);
    const std::vector<String> pieces = {"smith", "Smith", "SMITH", "\xc3\xa9", "e",  "E",    ";",
                                        "1",     "34000", " ",     "\xff",     "zz", "Zorro"};
    std::vector<String> lines(50000);
    for (String& line : lines) {
        line = random() % 4 == 0 ? String(40, 'a') : String(); // long shared prefixes
        for (int n = int(random() % 5); n >= 0; --n)
            line += pieces[random() % pieces.size()];
    }
    const TLineComparison compare;
    const std::vector<size_t> order = compare.SortedOrder(lines);
    ASSERT_EQ(order.size(), lines.size());
    std::vector<bool> seen(lines.size());
    for (size_t i : order)
        seen[i] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), std::ptrdiff_t(lines.size()));
    for (size_t k = 1; k < order.size(); ++k) {
        const int c = compare.Compare(lines[order[k - 1]], lines[order[k]]);
        ASSERT_LE(c, 0) << lines[order[k - 1]] << " / " << lines[order[k]];
        if (c == 0) {
            ASSERT_LT(order[k - 1], order[k]) << "equal lines keep their order";
        }
    }
}

// Empty lines compare equal however they are held: a list's empty line may be
// a view with no data at all.
TEST_P(LineComparison, EmptyLinesAreEqualHoweverHeld) {
    const TLineComparison compare;
    const String empty;
    EXPECT_EQ(compare.Compare(std::string_view(), empty), 0);
    const TLines lines = TLines::Select(TLines{"b"}, {5, 0, 6});
    EXPECT_EQ(compare.SortedOrder(TLines{"", "a", ""}), (std::vector<size_t>{0, 2, 1}));
    EXPECT_EQ(compare.SortedOrder(lines), (std::vector<size_t>{0, 2, 1}));
}

// The collation setting decides, as in every POSIX program: LC_ALL, then
// LC_COLLATE, then LANG; messages in one language and sorting in another is a
// common setting. Swedish sorts "ö" after "z", English beside "o".
TEST(LineComparisonSetting, FollowsLcAllThenLcCollateThenLang) {
    const String o = "o", oe = "\xc3\xb6", p = "p", z = "z"; // "ö"
    const std::vector<String> lines = {z, oe, p, o};
    const std::vector<size_t> swedish = {3, 2, 0, 1}, english = {3, 1, 2, 0};
    const struct {
        const char* all;
        const char* collate;
        const char* lang;
        const std::vector<size_t>& order;
    } cases[] = {
        {nullptr, "sv_SE.UTF-8", "en_US.UTF-8", swedish},
        {nullptr, "en_US.UTF-8", "sv_SE.UTF-8", english},
        {nullptr, nullptr, "sv_SE.UTF-8", swedish},
        {nullptr, "", "sv_SE.UTF-8", swedish}, // an empty setting is no setting
        {"en_US.UTF-8", "sv_SE.UTF-8", "sv_SE.UTF-8", english},
        {"sv_SE.UTF-8@euro", nullptr, nullptr, swedish},
        {"C.UTF-8", "sv_SE.UTF-8", nullptr, english}, // root rules: "ö" beside "o"
        {"POSIX", nullptr, nullptr, english},
        {nullptr, nullptr, nullptr, english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LC_ALL=" << (c.all ? c.all : "(unset)")
                                          << " LC_COLLATE=" << (c.collate ? c.collate : "(unset)")
                                          << " LANG=" << (c.lang ? c.lang : "(unset)"));
        const ScopedEnv all("LC_ALL", c.all), collate("LC_COLLATE", c.collate),
            lang("LANG", c.lang), messages("LC_MESSAGES", "en_US.UTF-8");
        const TLineComparison compare;
        EXPECT_EQ(compare.SortedOrder(lines), c.order);
        EXPECT_EQ(compare.Compare(z, oe), c.order == swedish ? -1 : 1);
    }
}
