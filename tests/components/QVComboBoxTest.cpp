// SPDX-License-Identifier: MIT
#include "ExpectRaises.h"
#include "QVComboBoxFixture.h"
#include <qvcombobox/Exception.h>

using namespace qv;

using QVComboBoxTest = QVComboBoxFixture;

// Checks the value side of the component: Count is the number of values, Actual is the value at
// the selected index, and ActualInt is the number kept from the last read of Actual. ActualInt
// does not follow the selection by itself, so the tests read Actual before they expect a new
// number. The last test builds a control without a form, to see which calls need a parent window.
TEST_F(QVComboBoxTest, StartsEmpty) {
    EXPECT_EQ(box->Count(), 0);
    EXPECT_EQ(box->Actual(), "");
    EXPECT_EQ(box->ActualInt(), 0);
    EXPECT_EQ(box->Items()->Count(), 0);
    EXPECT_EQ(box->ClassName(), "TQVComboBox");
}

TEST_F(QVComboBoxTest, ActualGivesTheSelectedValueAndActualIntItsCache) {
    FillSamples();
    EXPECT_EQ(box->Count(), 7);
    box->SetItemIndex(5);
    EXPECT_EQ(box->ActualInt(), 0) << "no read of Actual yet";
    EXPECT_EQ(box->Actual(), "48000");
    EXPECT_EQ(box->ActualInt(), 48000);
    box->SetItemIndex(0);
    EXPECT_EQ(box->ActualInt(), 48000) << "still the old selection";
    EXPECT_EQ(box->Actual(), "22000");
    EXPECT_EQ(box->ActualInt(), 22000);
    // With nothing selected, reading Actual gives an empty string and also resets the kept number
    // to 0.
    box->SetItemIndex(-1);
    EXPECT_EQ(box->Actual(), "");
    EXPECT_EQ(box->ActualInt(), 0);
}

TEST_F(QVComboBoxTest, EntriesWithoutValuesHaveNone) {
    Fill(SampleEntries(), {"1", "2", "3", "4", "5"});
    EXPECT_EQ(box->Count(), 5);
    // Index 6 has an entry but no value, since the values end at index 4. That reads as empty and
    // raises nothing.
    box->SetItemIndex(6);
    EXPECT_EQ(box->Actual(), "");
    EXPECT_EQ(box->ActualInt(), 0);
    box->SetItemIndex(4);
    EXPECT_EQ(box->Actual(), "5");
    // Past both lists. Actual must not go on giving the "5" of the selection before.
    box->SetItemIndex(9);
    EXPECT_EQ(box->Actual(), "");
}

TEST_F(QVComboBoxTest, CountIsTheNumberOfValues) {
    Fill({"a", "b", "c", "d", "e"}, SampleValues());
    EXPECT_EQ(box->Count(), 7);
    Fill({}, {});
    // The five entries remain, yet Count drops to 0.
    box->ValueList()->Clear();
    EXPECT_EQ(box->Count(), 0);
}

TEST_F(QVComboBoxTest, ActualIntConvertsLikeStrToIntDef) {
    // The trailing space makes the text no valid number, so the default 0 is kept while Actual
    // still returns the text unchanged.
    Fill({"a"}, {"42 "});
    box->SetItemIndex(0);
    EXPECT_EQ(box->Actual(), "42 ");
    EXPECT_EQ(box->ActualInt(), 0);
    // A hexadecimal value with all 32 bits set, which reads as -1 in a signed 32-bit integer.
    box->ValueList()->SetStrings(0, "$FFFFFFFF");
    EXPECT_EQ(box->Actual(), "$FFFFFFFF");
    EXPECT_EQ(box->ActualInt(), -1);
}

TEST_F(QVComboBoxTest, ClearListsKeepsEditTextAndCache) {
    FillSamples();
    box->SetItemIndex(5);
    EXPECT_EQ(box->Actual(), "48000");
    box->ClearLists();
    EXPECT_EQ(box->Items()->Count(), 0);
    EXPECT_EQ(box->Count(), 0);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "Coffee");
    // Clearing does not touch the kept number. It becomes 0 only once Actual is read again and
    // finds no selection.
    EXPECT_EQ(box->ActualInt(), 48000);
    EXPECT_EQ(box->Actual(), "");
    EXPECT_EQ(box->ActualInt(), 0);
}

TEST_F(QVComboBoxTest, WritingValueListCopies) {
    TStringList source({"x", "y", "z"});
    box->ValueList()->Add("old");
    // Callers may hold this pointer, so an assignment must refill the same list and not put
    // another in its place.
    TStrings* lent = box->ValueList();
    box->SetValueList(&source);
    EXPECT_EQ(box->ValueList(), lent);
    EXPECT_EQ(box->Count(), 3);
    EXPECT_EQ(Values(), source.ToVector());
    source.Add("w");
    EXPECT_EQ(box->Count(), 3);
    box->Items()->AddAll({"e1", "e2"});
    // The component's own entries serve as the source: the three old values give way to the two
    // entries.
    box->SetValueList(box->Items());
    EXPECT_EQ(Values(), (std::vector<String>{"e1", "e2"}));
}

TEST_F(QVComboBoxTest, WritingNoValueListRaises) {
    Fill({}, {"keep"});
    ExpectRaises<EConvertError>([&] { box->SetValueList(nullptr); },
                                "Cannot assign a nil to a TStringList");
    EXPECT_EQ(Values(), (std::vector<String>{"keep"}));
    // A form is an object but no string list, and the message names the class that was passed.
    ExpectRaises<EConvertError>([&] { box->SetValueList(form.get()); },
                                "Cannot assign a TForm to a TStringList");
}

TEST(QVComboBoxWithoutParent, NeedsAParentWindowForEntries) {
    TQVComboBox box(nullptr);
    box.SetName("QVComboBox");
    // Values can be added and counted without a parent window, unlike the uses below.
    box.ValueList()->Add("v");
    EXPECT_EQ(box.Count(), 1);
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"Actual", [&] { box.Actual(); }}, {"ClearLists", [&] { box.ClearLists(); }}};
    for (const auto& use : uses) {
        SCOPED_TRACE(use.first);
        ExpectRaises<EInvalidOperation>([&] { use.second(); },
                                        "Control 'QVComboBox' has no parent window");
    }
    // ClearLists raised before it removed anything, so the value is still there.
    EXPECT_EQ(box.Count(), 1);
}
