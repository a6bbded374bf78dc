// SPDX-License-Identifier: MIT
#include "private/LineSort.h"
#include "Locales.h"
#include "private/KeySort.h"
#include "private/Parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace qv;
using Order = std::vector<uint32_t>; // a sort's result

class LineSort : public ::testing::Test, public InLocale {};
QV_IN_SORT_LOCALES(LineSort);

TEST_P(LineSort, IgnoresCaseAndPutsAccentsBesideTheirLetters) {
    const Collator compare;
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
        SCOPED_TRACE(String(c.a) + " / " + c.b);
        EXPECT_EQ(compare.Compare(c.a, c.b), c.order);
        EXPECT_EQ(compare.Compare(c.b, c.a), -c.order);
    }
}

TEST_P(LineSort, SortedOrderIsStable) {
    const std::vector<String> lines = {"b", "A", "a", "B", "a"};
    EXPECT_EQ(SortedOrder(Collator(), lines), (Order{1, 2, 4, 0, 3}));
}

// Many lines (enough to be sorted by several threads), made to share long key
// prefixes, with duplicates, case variants, accents and invalid bytes: the order
// agrees with Compare on every neighbour, and equal lines keep their order.
TEST_P(LineSort, SortedOrderAgreesWithCompare) {
    std::mt19937 random(7);
    const std::vector<String> pieces = {"smith", "Smith", "SMITH", "\xc3\xa9", "e",  "E",    ";",
                                        "1",     "34000", " ",     "\xff",     "zz", "Zorro"};
    std::vector<String> lines(50000);
    for (String& line : lines) {
        line = random() % 4 == 0 ? String(40, 'a') : String(); // long shared prefixes
        for (int n = int(random() % 5); n >= 0; --n)
            line += pieces[random() % pieces.size()];
    }
    const Collator compare;
    const Order order = SortedOrder(compare, lines);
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
TEST_P(LineSort, EmptyLinesAreEqualHoweverHeld) {
    const Collator compare;
    const String empty;
    EXPECT_EQ(compare.Compare(std::string_view(), empty), 0);
    const LineList lines = LineList::Select(LineList{"b"}, {5, 0, 6});
    EXPECT_EQ(SortedOrder(compare, LineList{"", "a", ""}), (Order{0, 2, 1}));
    EXPECT_EQ(SortedOrder(compare, lines), (Order{0, 2, 1}));
}

namespace {

// What a plain stable sort by Compare makes of `lines`.
Order StableOrderByCompare(const Collator& compare, const std::vector<String>& lines) {
    Order order(lines.size());
    std::iota(order.begin(), order.end(), uint32_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare.Compare(lines[a], lines[b]) < 0; });
    return order;
}

// Inputs that defeat an ordering by key prefixes: long shared heads, records
// that differ only at their end, case and accents deciding late, numbered
// records tied past their prefix, repeats, and input already in order or in
// reverse order.
std::vector<String> Family(const String& name, std::mt19937& random) {
    const std::vector<String> tails = {"b",  "B",        "a",  "\xc3\xa9", "e",  "E",
                                       "z;", "\xc3\x89", ";1", "",         "Zz", "\xff"};
    auto tail = [&] { return tails[random() % tails.size()] + tails[random() % tails.size()]; };
    std::vector<String> lines;
    if (name == "long head") { // 9,990 shared bytes, then a short difference
        for (int i = 0; i < 60; ++i)
            lines.push_back(String(9990, 'k') + tail());
    } else if (name == "path head") { // URLs and paths under one 100-byte folder
        const String head = "https://example.org/" + String(80, 'p') + "/";
        for (int i = 0; i < 3000; ++i)
            lines.push_back(head + tail() + IntToStr(int(random() % 50)));
    } else if (name == "late accents") { // case and accents decide after 60 bytes
        const std::vector<String> words = {"r\xc3\xa9sum\xc3\xa9", "Resume",
                                           "R\xc3\x89SUM\xc3\x89", "resume",
                                           "r\xc3\xa9sume",        "RESUME"};
        for (int i = 0; i < 3000; ++i)
            lines.push_back(String(60, 'h') + words[random() % words.size()] + tail());
    } else if (name == "numbered") { // ties past the key prefix, in runs short and long
        for (int i = 0; i < 40000; ++i) {
            const int spread = i % 3 == 0 ? 100000 : 2000000;
            lines.push_back(String(random() % 2 ? "record " : "Record ") +
                            IntToStr(10000000 + int(random() % spread)) + tail());
        }
    } else if (name == "repeated") {
        lines.assign(30000, "Smith;34000");
        lines[17000] = "smith;34000";
    } else {
        for (int i = 0; i < 30000; ++i)
            lines.push_back("record " + String(1, char('a' + i / 1200)) + IntToStr(100000 + i));
        if (name == "reverse order")
            std::reverse(lines.begin(), lines.end());
    }
    return lines;
}

} // namespace

// Each family sorts exactly as a plain stable sort by Compare does, in each
// locale; small sizes here, full sizes in bench/run.
TEST_P(LineSort, WorstCaseInputsSortAsCompareOrdersThem) {
    for (const String name : {"long head", "path head", "late accents", "numbered", "repeated",
                              "in order", "reverse order"}) {
        SCOPED_TRACE(name);
        std::mt19937 random(11);
        const std::vector<String> lines = Family(name, random);
        const Collator compare;
        EXPECT_EQ(SortedOrder(compare, lines), StableOrderByCompare(compare, lines));
    }
}

// A long sort parts its lines into groups by the heads of their keys and sorts
// one group after another. Parted into groups of at most 500 lines here, lines
// that start alike and apart (case, accents, digits, marks, controls, invalid
// bytes, empty lines, a head that more lines share than a group holds) sort
// exactly as a plain stable sort by Compare does.
TEST_P(LineSort, LinesSortedGroupByGroupSortAsCompareOrdersThem) {
    std::mt19937 random(13);
    const std::vector<String> starts = {"a",    "A", "\xc3\xa9", "E",  "e",  "z",
                                        "Z",    "0", "9",        " ",  ";",  "-",
                                        "\xff", "",  "\t",       "ch", "aa", "\xc3\x98"};
    std::vector<String> lines(30000);
    for (String& line : lines) {
        line = random() % 5 == 0 ? "record " : starts[random() % starts.size()];
        for (int n = int(random() % 4); n > 0; --n)
            line += starts[random() % starts.size()];
    }
    const Collator compare;
    const LineTextOf textOf = [&](size_t i, String&) { return std::string_view(lines[i]); };
    EXPECT_EQ(KeySortedOrder(compare, lines.size(), textOf, 500),
              StableOrderByCompare(compare, lines));
}

// Input that comes in runs (a sorted list added to, sorted files joined, runs
// in reverse, runs of equal lines in other cases) sorts exactly as a plain
// stable sort by Compare does, whether its runs are merged, its sorted head is
// merged with the rest sorted, or it is sorted whole.
TEST_P(LineSort, InputInRunsSortsAsCompareOrdersThem) {
    std::mt19937 random(5);
    const std::vector<String> words = {"Barns", "arnold", "Arnold", "zorro", "\xc3\xa9mile",
                                       "Emile", "smith",  "Smith",  "",      "Coffee;48000"};
    auto word = [&] { return words[random() % words.size()] + IntToStr(int(random() % 40)); };
    auto sortedRun = [&](size_t n, bool reversed) {
        std::vector<String> run(n);
        for (String& line : run)
            line = word();
        std::stable_sort(run.begin(), run.end(), [&](const String& a, const String& b) {
            return Collator().Compare(a, b) < 0;
        });
        if (reversed)
            std::reverse(run.begin(), run.end()); // equal neighbours: not strictly reversed
        return run;
    };
    auto joined = [](std::initializer_list<std::vector<String>> parts) {
        std::vector<String> lines;
        for (const auto& part : parts)
            lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    };
    auto randomLines = [&](size_t n) {
        std::vector<String> lines(n);
        for (String& line : lines)
            line = word();
        return lines;
    };
    const std::pair<const char*, std::vector<String>> cases[] = {
        {"two sorted files", joined({sortedRun(3000, false), sortedRun(2000, false)})},
        {"sorted, then ten added", joined({sortedRun(4000, false), randomLines(10)})},
        {"sorted, then a thousand added", joined({sortedRun(4000, false), randomLines(1000)})},
        {"half sorted, half not", joined({sortedRun(2000, false), randomLines(2000)})},
        {"runs up and down", joined({sortedRun(500, false), sortedRun(500, true),
                                     sortedRun(700, false), sortedRun(300, true)})},
        {"more runs than are merged",
         joined({sortedRun(50, false), sortedRun(50, false), sortedRun(50, false),
                 sortedRun(50, false), sortedRun(50, false), sortedRun(50, false),
                 sortedRun(50, false), sortedRun(50, false), sortedRun(50, false),
                 sortedRun(50, false)})},
        {"random", randomLines(3000)},
        {"one line", {"a"}},
        {"two equal lines", {"Smith", "smith"}},
        {"none", {}},
    };
    const Collator compare;
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SortedOrder(compare, lines), StableOrderByCompare(compare, lines));
    }
}

// Ordering records of a megabyte that differ only in their last letter makes
// a few bytes of sort keys, not megabytes: the cost grows with the records'
// size, never with its square. The same holds for many records that share
// nearly all their bytes.
// The sort on many cores puts what it sorts in the one order there is, on any
// number of cores (each sorting a slice, the slices merged round by round,
// an odd slice left over in a round), at the sizes where it starts to share
// the work and past them, for input at random, with many values alike (told
// apart by their place, as the sort's own entries are), in order and in
// reverse.
TEST(SortInParallel, SortsAsOneCoreDoesOnAnyNumberOfCores) {
    struct Item {
        uint32_t value, place;
    };
    const auto less = [](const Item& a, const Item& b) {
        return a.value != b.value ? a.value < b.value : a.place < b.place;
    };
    std::mt19937 random(7);
    for (const size_t count : {SharedWork - 1, SharedWork, SharedWork + 7, size_t(100003)}) {
        for (const uint32_t values : {uint32_t(0), uint32_t(3)}) { // 0: any value
            for (const int shape : {0, 1, 2}) {                    // at random, in order, reversed
                std::vector<Item> items(count);
                for (size_t i = 0; i < count; ++i)
                    items[i] = {values ? uint32_t(random() % values) : uint32_t(random()),
                                uint32_t(i)};
                if (shape > 0)
                    std::sort(items.begin(), items.end(), less);
                if (shape == 2)
                    std::reverse(items.begin(), items.end());
                std::vector<Item> expected = items;
                std::sort(expected.begin(), expected.end(), less);
                for (const size_t parts : {2, 3, 5, 6, 7, 8}) {
                    SCOPED_TRACE(::testing::Message() << count << " items, values " << values
                                                      << ", shape " << shape << ", on " << parts);
                    std::vector<Item> sorted = items;
                    SortInParallel(sorted.data(), sorted.data() + count, less, parts);
                    EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), expected.begin(),
                                           [](const Item& a, const Item& b) {
                                               return a.value == b.value && a.place == b.place;
                                           }));
                }
            }
        }
    }
}

TEST(LineSortCost, LongTiedRecordsMakeShortKeys) {
    const String head(1 << 20, 'a');
    const struct {
        const char* name;
        std::vector<String> lines;
        Order order;
    } cases[] = {
        {"two, in reverse order", {head + "z", String(1 << 20, 'A') + "b"}, {1, 0}},
        {"three, out of order", {head + "m", head + "z", head + "b"}, {2, 0, 1}},
    };
    const Collator compare;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = SortKeyBytesMade();
        EXPECT_EQ(SortedOrder(compare, c.lines), c.order);
        EXPECT_LE(SortKeyBytesMade() - before, 200u);
    }
    EXPECT_EQ(compare.Compare(head + "z", String(1 << 20, 'A') + "b"), 1);
}

TEST(LineSortCost, RecordsSharingTheirHeadMakeShortKeys) {
    std::mt19937 random(3);
    std::vector<String> lines;
    for (int i = 0; i < 500; ++i)
        lines.push_back(String(9990, 'k') + IntToStr(int(random() % 1000)) + ";" +
                        IntToStr(int(random() % 100)));
    const Collator compare;
    const uint64_t before = SortKeyBytesMade();
    const Order order = SortedOrder(compare, lines);
    EXPECT_LE(SortKeyBytesMade() - before, 64u * lines.size());
    for (size_t k = 1; k < order.size(); ++k)
        ASSERT_LE(compare.Compare(lines[order[k - 1]], lines[order[k]]), 0);
}

// Where letters join into one (Danish "aa" at the end of the alphabet, Czech
// "ch" after "h"), lines that share a head ending within such a letter are
// still ordered by the joined letter: "xaab" (x, aa, b) before "xaaa" (x, aa, a)
// would be wrong, though "ab" sorts before "aa".
TEST(CollatorSetting, SharedHeadsNeverSplitAJoinedLetter) {
    const struct {
        const char* locale;
        const char* head; // every line's, after 30 x's
        std::vector<String> tails;
        const char* joined; // sorts after `single` only as one letter
        const char* single;
    } cases[] = {
        {"da_DK.UTF-8", "aa", {"a", "b", "A", "aa", "z", ";1", "\xc3\xa5", ""}, "xaa", "xz"},
        {"cs_CZ.UTF-8", "c", {"h", "H", "i", "ha", "c", ";1", "", "I"}, "xch", "xh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const ScopedEnv all("LC_ALL", c.locale);
        std::mt19937 random(5);
        std::vector<String> lines;
        for (int i = 0; i < 400; ++i)
            lines.push_back(String(30, 'x') + c.head + c.tails[random() % c.tails.size()] +
                            c.tails[random() % c.tails.size()]);
        const Collator compare;
        EXPECT_EQ(SortedOrder(compare, lines), StableOrderByCompare(compare, lines));
        EXPECT_EQ(compare.Compare(c.joined, c.single), 1);
    }
}

// The collation setting decides, as in every POSIX program: LC_ALL, then
// LC_COLLATE, then LANG; messages in one language and sorting in another is a
// common setting. Swedish sorts "ö" after "z", English beside "o".
TEST(CollatorSetting, FollowsLcAllThenLcCollateThenLang) {
    const String o = "o", oe = "\xc3\xb6", p = "p", z = "z"; // "ö"
    const std::vector<String> lines = {z, oe, p, o};
    const Order swedish = {3, 2, 0, 1}, english = {3, 1, 2, 0};
    const struct {
        const char* all;
        const char* collate;
        const char* lang;
        const Order& order;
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
        const Collator compare;
        EXPECT_EQ(SortedOrder(compare, lines), c.order);
        EXPECT_EQ(compare.Compare(z, oe), c.order == swedish ? -1 : 1);
    }
}
