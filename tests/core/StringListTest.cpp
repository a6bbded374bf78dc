// SPDX-License-Identifier: MIT
#include "ExpectRaises.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/TStringList.h>

#include "Locales.h"

#include <gtest/gtest.h>

#include <random>

using namespace qv;

// Exercises a string list in its two modes: plain, where Add appends and returns the next index,
// and sorted, where Add returns the position the line took in the sort order. The plain tests also
// pin that a refused index or Assign leaves the contents as they were. The sorted tests are
// parameterised through InLocale, and the longest one mirrors the list in a vector built purely
// from the indexes Add returns, so one wrong index shows up as a mismatch.
TEST(StringList, AppendsReadsAndReplaces) {
    TStringList list;
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add(""), 1);
    EXPECT_EQ(list.Add("a"), 2);
    list.SetStrings(1, "b");
    EXPECT_EQ(list.ToVector(), (std::vector<String>{"a", "b", "a"}));
}

TEST(StringList, IndexOutsideTheListRaises) {
    TStringList list({"x", "y"});
    // Valid indexes are 0 and 1 here, so -1 and 2 test both edges.
    for (int index : {-1, 2, 100}) {
        ExpectRaises<EStringListError>([&] { list.Strings(index); },
                                       "List index out of bounds (" + IntToStr(index) + ")");
        EXPECT_THROW(list.SetStrings(index, "z"), EStringListError);
    }
    EXPECT_EQ(list.ToVector(), (std::vector<String>{"x", "y"}));
}

TEST(StringList, AssignCopiesAndRefusesNil) {
    TStringList source({"1", "2", "3"});
    TStringList target({"old"});
    target.Assign(&source);
    EXPECT_EQ(target.ToVector(), source.ToVector());
    // Assign dropped "old" and copied three lines, so appending three more gives 6, not 7.
    target.AddStrings(&source);
    EXPECT_EQ(target.Count(), 6);
    ExpectRaises<EConvertError>([&] { target.Assign(nullptr); },
                                "Cannot assign a nil to a TStringList");
    EXPECT_EQ(target.Count(), 6);
    TPersistent notAList;
    ExpectRaises<EConvertError>([&] { target.Assign(&notAList); },
                                "Cannot assign a TPersistent to a TStringList");
}

class SortedStringList : public ::testing::Test, public InLocale {};
QV_IN_SORT_LOCALES(SortedStringList);

TEST_P(SortedStringList, SortsCaseInsensitivelyAndKeepsDuplicates) {
    TStringList list({"b", "B", "a", "c", "a"});
    list.SetSorted(true);
    EXPECT_EQ(list.ToVector(), (std::vector<String>{"a", "a", "b", "B", "c"}));
    // "Bb" sorts after "B" and before "c", so it takes index 4 and moves "c" to 5.
    EXPECT_EQ(list.Add("Bb"), 4);
    EXPECT_EQ(list.Strings(4), "Bb");
}

// Lines added one by one, more than wait to be merged at a time, each read
// back now and then: every Add says where its line is at that moment, and the
// list ends as a stable sort of everything added.
TEST_P(SortedStringList, AddsOneByOneSayWhereEachLineWent) {
    // The fixed seed draws the same lines on each run, so a failure can be repeated.
    std::mt19937 random(9);
    const std::vector<String> words = {
        "smith", "Smith", "\xc3\xa9t\xc3\xa9", "ete", "a", "Zorro", "", ";1", "b;2", "\xff"};
    TStringList list({"m", "B", "x"});
    list.SetSorted(true);
    std::vector<String> expected = list.ToVector(), added = expected;
    for (int i = 0; i < 5000; ++i) {
        // Ten words times 40 numbers give at most 400 different lines, so 5000 adds place many
        // duplicates.
        const String line = words[random() % words.size()] + IntToStr(int(random() % 40));
        const int index = list.Add(line);
        ASSERT_GE(index, 0);
        ASSERT_LE(size_t(index), expected.size());
        // An index equal to the size appends; the asserts above stop the test before a bad index
        // makes an invalid iterator.
        expected.insert(expected.begin() + index, line);
        added.push_back(line);
        if (random() % 700 == 0) {
            SCOPED_TRACE(i);
            const int at = int(random() % expected.size());
            ASSERT_EQ(list.Strings(at), expected[size_t(at)]);
        }
    }
    EXPECT_EQ(list.Count(), int(expected.size()));
    EXPECT_EQ(list.ToVector(), expected);
    TStringList bulk(added);
    bulk.SetSorted(true); // a stable sort of the lines in the order they came
    EXPECT_EQ(bulk.ToVector(), expected);

    list.Add("after");
    list.SetSorted(false);
    EXPECT_EQ(list.Count(), int(expected.size()) + 1);
    // With sorting off, Add appends again, and "after" has already made the list one longer than
    // the mirror.
    EXPECT_EQ(list.Add("last"), int(expected.size()) + 1);
    list.Add("one more");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
