// SPDX-License-Identifier: MIT
#include "Exception.h"
#include "ExpectRaises.h"
#include "TStringList.h"

#include "Locales.h"

#include <gtest/gtest.h>

using namespace qv;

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
    EXPECT_EQ(list.Add("Bb"), 4);
    EXPECT_EQ(list.Strings(4), "Bb");
}
