// SPDX-License-Identifier: MIT
#include "ControlOnForm.h"
#include "ExpectRaises.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TListBox.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QListView>
#include <QTest>

using namespace qv;

namespace {

// Drives a list box on a shown form from two sides, through its Items and ItemIndex as a program
// does and through its Qt view as a user or a screen reader does, and checks that they agree. The
// fixture's OnClick handler notes the selected index in clicks, so a test can tell which actions
// fired the event and what the selection was at that moment.
class ListBoxTest : public ControlOnForm<TListBox> {
protected:
    ListBoxTest() {
        list->SetBounds(0, 0, 100, 200);
        list->OnClick = [this](TObject*) { clicks.push_back(list->ItemIndex()); };
        form->Show();
    }
    // The cast is unchecked: it relies on the list box's native widget being a QListView.
    QListView* View() { return static_cast<QListView*>(NativeWidget(list)); }
    // The rectangle is in viewport coordinates, so the click goes to the viewport, not the view.
    // The line must be scrolled into view.
    void ClickLine(int row) {
        const QRect rect = View()->visualRect(View()->model()->index(row, 0));
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Another name for the base fixture's control, set before the constructor's body uses it.
    TListBox* const list = control;
    std::vector<int> clicks;
};

} // namespace

TEST_F(ListBoxTest, SelectionFromCodeFiresNothing) {
    list->Items()->AddAll({"a", "b", "c"});
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), 2);
    for (int outside : {3, -1, 50}) {
        // Selects a valid line again, so that the -1 below comes from this round's index and not
        // from the round before. With three lines, 3 is the first index past the end.
        list->SetItemIndex(1);
        list->SetItemIndex(outside);
        EXPECT_EQ(list->ItemIndex(), -1) << outside;
    }
    list->SetItemIndex(0);
    list->Items()->Add("d");
    EXPECT_EQ(list->ItemIndex(), 0) << "an append keeps the selection";
    list->Items()->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    // Covers the whole test: selecting, deselecting, appending and clearing from code all stayed
    // silent.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListBoxTest, UserSelectionFiresOnClickOnce) {
    list->Items()->AddAll({"a", "b", "c"});
    ClickLine(1);
    EXPECT_EQ(clicks, (std::vector<int>{1}));
    ClickLine(1);
    EXPECT_EQ(clicks, (std::vector<int>{1, 1})) << "clicking the selected line is a click too";
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(View()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(ListBoxTest, ReadOutsideTheLinesRaises) {
    list->Items()->Add("a");
    ExpectRaises<EStringListError>([&] { list->Items()->Strings(1); },
                                   "List index out of bounds (1)");
}

TEST_F(ListBoxTest, AMillionLinesGoInAsOneBulkStep) {
    std::vector<String> lines(1000000, "line");
    int inserts = 0;
    // The model emits rowsInserted once per inserted range, so a count of 1 shows that the lines
    // were not added one by one.
    QObject::connect(View()->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    list->Items()->AddAll(lines);
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(list->Items()->Count(), 1000000);
    // With uniform sizes Qt can measure one line and use its size for the rest, rather than
    // measure a million.
    EXPECT_TRUE(View()->uniformItemSizes());
}

// Megabyte lines are shown cut, so that a repaint lays out a screenful of text;
// the stored bytes stay whole.
TEST_F(ListBoxTest, LongLinesAreShownCutAndKeptWhole) {
    const String ascii(5 * 1000 * 1000, 'x');
    String accented;
    for (int i = 0; i < 3000; ++i)
        accented += "\xc3\xa9"; // é, two bytes
    list->Items()->AddAll({ascii, accented, "short"});
    QTest::qWait(1);
    const auto shown = [&](int row) {
        return View()->model()->data(View()->model()->index(row, 0)).toString();
    };
    // The cut is at 4096 bytes, not characters: the 3000 accented letters take 6000 bytes, and
    // 4096 / 2 leaves 2048 of them.
    EXPECT_EQ(shown(0), QString(4096, 'x'));
    EXPECT_EQ(shown(1), QString(2048, QChar(0xe9))) << "cut between characters, not inside one";
    EXPECT_EQ(shown(2), "short");
    EXPECT_EQ(list->Items()->Strings(0), ascii);
    EXPECT_EQ(list->Items()->Strings(1), accented);
}

TEST_F(ListBoxTest, ScreenReadersHearEachLineWithWhatDescribesIt) {
    list->Items()->AddAll({"Barns", "Coffee"});
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(View());
    auto description = [&](int row) {
        return reader->child(row)->text(QAccessible::Description).toStdString();
    };
    EXPECT_EQ(description(1), "") << "no describer, no description";
    std::vector<String> values{"22000", "48000"};
    // The describer captures values by reference, so the change made below reaches the reader
    // without the list box being told.
    list->SetLineDescriber([&](int index) { return values[size_t(index)]; });
    EXPECT_EQ(reader->child(1)->text(QAccessible::Name).toStdString(), "Coffee");
    EXPECT_EQ(description(1), "48000");
    values[1] = "50000";
    EXPECT_EQ(description(1), "50000") << "asked as it is read";
}
