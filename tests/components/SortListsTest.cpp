// SPDX-License-Identifier: MIT
#include "ExpectRaises.h"
#include "Faults.h"
#include "Locales.h"
#include "QVComboBoxFixture.h"
#include <qvcombobox/Exception.h>

using namespace qv;

// Checks how the combo box sorts two parallel lists, entries and values, where the same index in
// both makes one record. Each test fills the lists through the fixture, calls SortLists and reads
// both back, so a value parted from its entry shows up. The tests also cover the selection, the
// cached value and a sort that runs out of memory. They are parameterized, since the expected
// order must hold in each locale they run in.
class SortListsTest : public QVComboBoxFixture, public InLocale {};
QV_IN_SORT_LOCALES(SortListsTest);
using Lines = std::vector<String>;

TEST_P(SortListsTest, SortsTheSampleRecordsTogether) {
    FillSamples();
    box->SetText("QVComboBox");
    box->SetItemIndex(3);
    box->SortLists();
    EXPECT_EQ(Entries(),
              (Lines{"Arnold", "Barns", "Coffee", "Marshall", "Smith", "Yamamoto", "Zorro"}));
    EXPECT_EQ(Values(), (Lines{"15000", "22000", "48000", "18000", "34000", "15000", "25000"}));
    EXPECT_EQ(box->ItemIndex(), -1);
    // The selection is dropped, but the text that SetItemIndex(3) put in place of "QVComboBox"
    // stays, even though Smith is now at index 4.
    EXPECT_EQ(box->Text(), "Smith");
    EXPECT_EQ(box->Actual(), "");
}

// Records order by entry, ignoring case, then by value as text, so "34000" comes before "9"; full
// ties keep their order. With entries c, a, b and the single value 3, a and b gain empty values
// and 3 moves to the end with c.
TEST_P(SortListsTest, KeepsEveryRecordWhole) {
    const struct {
        const char* name;
        Lines entries, values, sortedEntries, sortedValues;
    } cases[] = {
        {"empty entry list keeps surplus values", {}, {"a", "b"}, {}, {"a", "b"}},
        {"single record", {"Smith"}, {"34000"}, {"Smith"}, {"34000"}},
        {"surplus values stay after the records",
         {"b", "a"},
         {"2", "1", "x", "y"},
         {"a", "b"},
         {"1", "2", "x", "y"}},
        {"missing values become empty, others stay",
         {"c", "a", "b"},
         {"3"},
         {"a", "b", "c"},
         {"", "", "3"}},
        {"entry with ';' stays whole",
         {"Smith;Jr", "Arnold"},
         {"34000", "1"},
         {"Arnold", "Smith;Jr"},
         {"1", "34000"}},
        {"value with ';' stays whole", {"b", "a"}, {"1;2", "x"}, {"a", "b"}, {"x", "1;2"}},
        {"empty entry keeps its value", {"b", ""}, {"2", "1"}, {"", "b"}, {"1", "2"}},
        {"duplicates stay",
         {"Smith", "Smith"},
         {"34000", "34000"},
         {"Smith", "Smith"},
         {"34000", "34000"}},
        {"equal entries by value text",
         {"Smith", "Smith"},
         {"9", "34000"},
         {"Smith", "Smith"},
         {"34000", "9"}},
        {"case is ignored in every locale",
         {"Zorro", "arnold", "Barns"},
         {"1", "2", "3"},
         {"arnold", "Barns", "Zorro"},
         {"2", "3", "1"}},
        {"accents sort beside their base letters",
         {"f", "\xc3\xa9t\xc3\xa9", "Eve", "d"},
         {"1", "2", "3", "4"},
         {"d", "\xc3\xa9t\xc3\xa9", "Eve", "f"},
         {"4", "2", "3", "1"}},
        {"equal lines keep their order",
         {"smith", "Smith", "SMITH"},
         {"1", "1", "1"},
         {"smith", "Smith", "SMITH"},
         {"1", "1", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One box serves all the cases, so leftovers would count as surplus values in the next.
        box->ClearLists();
        Fill(c.entries, c.values);
        box->SortLists();
        EXPECT_EQ(Entries(), c.sortedEntries) << c.name;
        EXPECT_EQ(Values(), c.sortedValues) << c.name;
    }
}

TEST_P(SortListsTest, SortingTwiceGivesWhatOnceGave) {
    // Covers a tie (b and B, both with 1) and a missing value for "c;1", which the first sort
    // fills in.
    Fill({"b", "B", "a", "c;1"}, {"1", "1", "2"});
    box->SortLists();
    const Lines entries = Entries(), values = Values();
    box->SortLists();
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(Values(), values);
}

TEST_P(SortListsTest, KeepsTheCachedValue) {
    FillSamples();
    box->SetItemIndex(5);
    // This read must come before the sort: the first test skips it and gets an empty value
    // afterwards.
    box->Actual();
    box->SortLists();
    EXPECT_EQ(box->ActualInt(), 48000);
}

TEST_P(SortListsTest, OutOfMemoryRaisesTheLibrarysErrorAndChangesNothing) {
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own reservations defeat an address-space limit";
    const int code = InChild([&] {
        Lines entries, values;
        // Numbers run downwards, so a partly applied sort would show.
        for (int i = 0; i < 300000; ++i) {
            entries.push_back("entry number " + IntToStr(300000 - i));
            values.push_back(IntToStr(i));
        }
        box->Items()->SetAll(entries);
        box->ValueList()->SetAll(values);
        // Below the order of 300,000 records and its merges, which the sorted
        // lists read through (they take no places of their own).
        LimitAddressSpaceGrowth(2 << 20);
        if (!Raises<EOutOfResources>([&] { box->SortLists(); }, "Unable to insert a line"))
            return 1;
        // Reading the lists back needs memory too, so the limit goes first.
        LiftAddressSpaceLimit();
        return Entries() == entries && Values() == values ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
}
