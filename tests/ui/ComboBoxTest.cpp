// SPDX-License-Identifier: MIT
#include "ControlOnForm.h"
#include "ExpectRaises.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TComboBox.h>
#include <qvcombobox/TForm.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>

using namespace qv;

namespace {

// Tests the drop-down control through its own interface and through the Qt widget beneath it. The
// fixture's handlers append each event, with the text at that moment, to one list, so a test can
// check order and content together, or that nothing fired. The base fixture gives the control a
// parent before a test body runs, as entries and selection need one. Tests that send keys also
// show the form and focus the control first.
class ComboBoxTest : public ControlOnForm<TComboBox> {
protected:
    // The handlers can use box here, because member initialisers run before the constructor's
    // body.
    ComboBoxTest() : ControlOnForm("cb") {
        box->OnClick = [this](TObject*) { events.push_back("click:" + box->Text()); };
        box->OnChange = [this](TObject*) { events.push_back("change:" + box->Text()); };
    }
    void Fill(std::vector<String> entries) {
        for (const String& e : entries)
            box->Items()->Add(e);
    }
    // This hides the base template of the same name, hence the qualified call.
    QComboBox* Native() { return ControlOnForm::Native<QComboBox>(); }

    TComboBox* const box = control;
    std::vector<String> events;
};

} // namespace

TEST(ComboBoxWithoutParent, EntriesAndSelectionNeedAParentWindow) {
    TComboBox box(nullptr);
    box.SetName("QVComboBox");
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"Items()->Count()", [&] { box.Items()->Count(); }},
        {"Items()->Add", [&] { box.Items()->Add("x"); }},
        {"ItemIndex", [&] { box.ItemIndex(); }}};
    for (const auto& use : uses) {
        // The three uses share one expectation, so the trace tells which of them failed.
        SCOPED_TRACE(use.first);
        ExpectRaises<EInvalidOperation>([&] { use.second(); },
                                        "Control 'QVComboBox' has no parent window");
    }
}

TEST_F(ComboBoxTest, HasTheDropDownDefaults) {
    // Most defaults are read from a control without name or parent, so the fixture's set-up cannot
    // have altered them; the last needs a widget and uses the fixture's.
    TComboBox fresh(nullptr);
    EXPECT_EQ(fresh.DropDownCount(), 8);
    EXPECT_EQ(fresh.MaxLength(), 0);
    EXPECT_EQ(fresh.ItemHeight(), 16);
    EXPECT_EQ(fresh.Width(), 145);
    EXPECT_EQ(fresh.Height(), 25);
    EXPECT_TRUE(fresh.TabStop());
    EXPECT_TRUE(Native()->isEditable());
}

// The widget shows the control's entries; a model a program sets on it is
// refused, and the entries go on working.
TEST_F(ComboBoxTest, AModelSetOnTheWidgetIsRefused) {
    Fill({"Barns", "Arnold"});
    QStringListModel other({"x", "y", "z"});
    QAbstractItemModel* own = Native()->model();
    Native()->setModel(&other);
    EXPECT_EQ(Native()->model(), own);
    EXPECT_EQ(box->Items()->Count(), 2);
    box->Items()->Add("Zorro");
    // Index 2 is "Zorro" among the control's entries but "z" in the refused model, so the text
    // shows which of the two is in use.
    box->SetItemIndex(2);
    EXPECT_EQ(Native()->currentText(), "Zorro");
    EXPECT_EQ(box->Text(), "Zorro");
}

TEST_F(ComboBoxTest, AppendReturnsTheIndexAndKeepsTheSelection) {
    // Text that matches no entry goes with index -1, and appending must disturb neither.
    box->SetText("typed");
    EXPECT_EQ(box->Items()->Add("a"), 0);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "typed");
    EXPECT_EQ(box->Items()->Add("b"), 1);
    box->SetItemIndex(1);
    box->Items()->AddAll({"c", "d"});
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->Text(), "b");
    EXPECT_EQ(box->Items()->Count(), 4);
}

TEST_F(ComboBoxTest, ReadOutsideIsEmptyReplaceOutsideRaises) {
    Fill({"a", "b"});
    EXPECT_EQ(box->Items()->Strings(2), "");
    EXPECT_EQ(box->Items()->Strings(-1), "");
    // Reading past the end yields an empty string, while replacing there raises an error that
    // names the index.
    ExpectRaises<EStringListError>([&] { box->Items()->SetStrings(5, "x"); },
                                   "List index out of bounds (5)");
    box->Items()->SetStrings(1, "B");
    EXPECT_EQ(box->Items()->ToVector(), (std::vector<String>{"a", "B"}));
}

TEST_F(ComboBoxTest, ClearKeepsTheEditTextAndSelectsNothing) {
    Fill({"Coffee", "Tea"});
    box->SetItemIndex(0);
    box->Items()->Clear();
    EXPECT_EQ(box->Items()->Count(), 0);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "Coffee");
}

TEST_F(ComboBoxTest, SettingTheIndexFromCodeFiresNothing) {
    Fill({"a", "b", "c"});
    box->SetItemIndex(2);
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(box->Text(), "c");
    // With three entries, -1 lies below the range, 3 is the first index past it and 99 is far
    // beyond. Index 1 is selected again in each round, so the -1 cannot be left over from the
    // round before.
    for (int outside : {-1, 3, 99}) {
        box->SetItemIndex(1);
        box->SetItemIndex(outside);
        EXPECT_EQ(box->ItemIndex(), -1) << outside;
    }
    box->SetText("x");
    box->Items()->SetAll({"q"});
    // Checked once at the end, this covers SetText and SetAll as well as the index changes.
    EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, UserActionsFireClickThenChange) {
    Fill({"a", "b"});
    form->Show();
    box->SetFocus();
    // With nothing selected yet, Down moves to index 0, which is "a".
    QTest::keyClick(Native(), Qt::Key_Down);
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(events, (std::vector<String>{"click:a", "change:a"}));
    events.clear();
    // The typed letter lands after the selected entry's text, giving "az", and fires a change
    // without a click.
    QTest::keyClicks(Native()->lineEdit(), "z");
    EXPECT_EQ(events, (std::vector<String>{"change:az"}));
}

// What the user types stays as typed: no entry's text is completed into the
// edit field, and no entry is selected by it.
TEST_F(ComboBoxTest, TypedTextStaysAsTyped) {
    Fill({"Coffee", "Cocoa"});
    box->SetText("");
    form->Show();
    QApplication::setActiveWindow(Native()->window());
    // A widget holds the keyboard focus only in the active window, so activation is awaited before
    // the focus is set and checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Native()->window()));
    box->SetFocus();
    ASSERT_TRUE(Native()->lineEdit()->hasFocus());
    // Both entries begin with "Co", so any completion would have something to add.
    QTest::keyClicks(Native()->lineEdit(), "Co");
    EXPECT_EQ(Native()->lineEdit()->text(), "Co");
    EXPECT_EQ(box->Text(), "Co");
    EXPECT_EQ(box->ItemIndex(), -1);
}

TEST_F(ComboBoxTest, EntriesAreBytes) {
    // The bytes FF and FE never occur in valid UTF-8, so a detour through decoded text would not
    // give them back; the long entry shows that nothing is cut off.
    Fill({"\xff\xfe", String(5000, 'x')});
    EXPECT_EQ(box->Items()->Strings(0), "\xff\xfe");
    EXPECT_EQ(box->Items()->Strings(1).size(), 5000u);
}
