// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"

#include <QAccessible>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

using namespace qv;

using MainWindowTest = MainWindowFixture;
using Lines = std::vector<String>;

namespace {
// What the window system delivers for a double click: press, release, a
// double-click press, release.
void DoubleClick(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    // The click supplies the first press and release. The double-click press is built by hand
    // below, and its own release follows it, so the widget sees two full press and release pairs.
    QTest::mouseClick(widget, Qt::LeftButton);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns and takes no ownership, so the event can live
    // on the stack.
    QApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, Qt::LeftButton);
}

// A press on one line of a list box, a slip of the mouse to another with the
// button held, and the release there.
void Drag(TListBox* list, int from, int to) {
    // The cast is unchecked, so the native widget behind the list must be an item view.
    auto* view = static_cast<QAbstractItemView*>(NativeWidget(list));
    QWidget* viewport = view->viewport();
    // visualRect answers in the viewport's coordinates, which is why the mouse events below go to
    // the viewport and not to the view itself.
    const QPoint start = view->visualRect(view->model()->index(from, 0)).center();
    const QPoint end = view->visualRect(view->model()->index(to, 0)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Two moves, one halfway and one at the end, so the view sees the mouse travel. For an upward
    // drag `end - start` is negative and the same sum still gives the midpoint.
    for (const QPoint at : {start + (end - start) / 2, end}) {
        // No button causes a move, so the button argument is NoButton. The left button goes in the
        // set of held buttons, which is what makes this a drag and not a hover.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}
} // namespace

TEST_F(MainWindowTest, StartsWithNoRecords) {
    EXPECT_EQ(Application->MainForm(), fmMain);
    EXPECT_EQ(window->windowTitle().toStdString(), "Test QV_ComboBox");
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 0");
    EXPECT_TRUE(LinesOf(fmMain->lstbCB1).empty());
    EXPECT_TRUE(LinesOf(fmMain->lstbCB2).empty());
    EXPECT_EQ(Shown(fmMain->panValue), "");
    EXPECT_EQ(Shown(fmMain->panInt), "");
    // With no entry chosen the edit field shows the component's own name.
    EXPECT_EQ(fmMain->QVComboBox->Text(), "QVComboBox");
    EXPECT_EQ(fmMain->QVComboBox->Items()->Count(), 0);
    EXPECT_EQ(fmMain->QVComboBox->Count(), 0);
    // The memos hold the samples from the start, yet the lists above are empty: nothing reaches
    // them until "Add strings" is pressed.
    EXPECT_EQ(fmMain->mem1->Lines()->ToVector(), SampleEntries());
    EXPECT_EQ(fmMain->mem2->Lines()->ToVector(), SampleValues());
}

TEST_F(MainWindowTest, AddStringsAppendsTheMemosEachPress) {
    Click(fmMain->spbtAdd);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 7");
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), SampleEntries());
    EXPECT_EQ(LinesOf(fmMain->lstbCB2), SampleValues());
    Click(fmMain->spbtAdd);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 14");
    Lines twice = SampleEntries();
    // A named copy is needed because a vector may not insert a range of its own elements, and both
    // iterators must come from the same vector.
    const Lines once = SampleEntries();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), twice);
    // The count goes from 14 to 28, two more rounds of seven. Had the second press been dropped,
    // it would stop at 21.
    DoubleClick(NativeWidget(fmMain->spbtAdd));
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 28") << "a double click is two presses";
}

// The line the user ends on is the record selected everywhere.
TEST_F(MainWindowTest, ASlipOfTheMouseSelectsTheLineEndedOn) {
    Click(fmMain->spbtAdd);
    // Either list can lead the selection, so both are dragged in. The second round starts with
    // record 1 selected, left there by the first.
    for (TListBox* list : {fmMain->lstbCB1, fmMain->lstbCB2}) {
        Drag(list, 4, 5);
        ExpectSelected(5);
        EXPECT_EQ(fmMain->QVComboBox->Text(), "Coffee");
        EXPECT_EQ(Shown(fmMain->panValue), "48000");
        EXPECT_EQ(Shown(fmMain->panInt), "as integer: 48000");
        Drag(list, 2, 1);
        ExpectSelected(1);
        EXPECT_EQ(Shown(fmMain->panValue), "15000");
    }
}

// Typing in the combo box's edit field leaves no entry selected, so a click on
// the line that was selected shows its entry again.
TEST_F(MainWindowTest, TypingThenClickingTheSelectedLineShowsItsEntry) {
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5);
    auto* edit = static_cast<QComboBox*>(NativeWidget(fmMain->QVComboBox))->lineEdit();
    edit->setFocus();
    // The cursor stands after the entry's text, so the letters are added to it and give
    // "CoffeeTea", which matches no entry.
    QTest::keyClicks(edit, "Tea");
    EXPECT_EQ(fmMain->QVComboBox->Text(), "CoffeeTea");
    EXPECT_EQ(fmMain->QVComboBox->ItemIndex(), -1);
    EXPECT_EQ(fmMain->QVComboBox->Actual(), "");
    ClickLine(fmMain->lstbCB1, 5);
    ExpectSelected(5);
    EXPECT_EQ(fmMain->QVComboBox->Text(), "Coffee");
    EXPECT_EQ(Shown(fmMain->panValue), "48000");
}

TEST_F(MainWindowTest, ClickingALineSelectsTheRecordEverywhere) {
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5);
    ExpectSelected(5);
    EXPECT_EQ(fmMain->QVComboBox->Text(), "Coffee");
    EXPECT_EQ(Shown(fmMain->panValue), "48000");
    EXPECT_EQ(Shown(fmMain->panInt), "as integer: 48000");

    ClickLine(fmMain->lstbCB2, 0);
    ExpectSelected(0);
    EXPECT_EQ(Shown(fmMain->panValue), "22000");
    ClickLine(fmMain->lstbCB2, 5);
    ExpectSelected(5);
    EXPECT_EQ(Shown(fmMain->panInt), "as integer: 48000");

    QTest::keyClick(NativeWidget(fmMain->lstbCB1), Qt::Key_Down);
    ExpectSelected(6);
    EXPECT_EQ(Shown(fmMain->panValue), "15000");
}

TEST_F(MainWindowTest, ClickingTheSelectedLineAgainSelectsItEverywhereAgain) {
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5);
    fmMain->QVComboBox->SetItemIndex(1);
    ClickLine(fmMain->lstbCB1, 5);
    ExpectSelected(5);
}

TEST_F(MainWindowTest, SortListOrdersTheRecords) {
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5);
    Click(fmMain->spbtSort);
    EXPECT_EQ(LinesOf(fmMain->lstbCB1),
              (Lines{"Arnold", "Barns", "Coffee", "Marshall", "Smith", "Yamamoto", "Zorro"}));
    EXPECT_EQ(LinesOf(fmMain->lstbCB2),
              (Lines{"15000", "22000", "48000", "18000", "34000", "15000", "25000"}));
    EXPECT_EQ(fmMain->lstbCB1->ItemIndex(), -1);
    EXPECT_EQ(fmMain->lstbCB2->ItemIndex(), -1);
    EXPECT_EQ(Shown(fmMain->panValue), "48000") << "panels keep the earlier selection";
    ClickLine(fmMain->lstbCB1, 2);
    ExpectSelected(2);
    EXPECT_EQ(Shown(fmMain->panValue), "48000");
}

TEST_F(MainWindowTest, SortOnAFreshWindowKeepsTheInitialText) {
    Click(fmMain->spbtAdd);
    // No line was ever chosen here, so the sort has no selection to drop and must not touch the
    // text either.
    Click(fmMain->spbtSort);
    EXPECT_EQ(fmMain->QVComboBox->Text(), "QVComboBox");
}

TEST_F(MainWindowTest, ClearEmptiesTheListsButNotThePanels) {
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5);
    Click(fmMain->spbtClear);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 0");
    EXPECT_TRUE(LinesOf(fmMain->lstbCB1).empty());
    EXPECT_TRUE(LinesOf(fmMain->lstbCB2).empty());
    // The panels still show the record that was selected before the lists were emptied, as they do
    // after a sort.
    EXPECT_EQ(Shown(fmMain->panValue), "48000");
    EXPECT_EQ(Shown(fmMain->panInt), "as integer: 48000");
}

TEST_F(MainWindowTest, ChoosingInTheComboBoxChangesNothingElse) {
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 0);
    auto* combo = static_cast<QComboBox*>(NativeWidget(fmMain->QVComboBox));
    combo->setFocus();
    // Down in the combo box goes from entry 0, chosen by the click on the list, to entry 1.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(fmMain->QVComboBox->ItemIndex(), 1);
    // The popup must be open before visualRect is asked below, since the click needs the place of
    // a line that is laid out on screen.
    combo->showPopup();
    QAbstractItemView* popup = combo->view();
    const QRect coffee = popup->visualRect(popup->model()->index(5, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, coffee.center());
    EXPECT_EQ(fmMain->QVComboBox->ItemIndex(), 5);
    EXPECT_EQ(fmMain->QVComboBox->Text(), "Coffee");
    QTest::keyClicks(combo->lineEdit(), "xyz");
    // After a key, a click in the popup and some typing, the lists and panels still show record 0,
    // whose value is 22000.
    EXPECT_EQ(fmMain->lstbCB1->ItemIndex(), 0);
    EXPECT_EQ(fmMain->lstbCB2->ItemIndex(), 0);
    EXPECT_EQ(Shown(fmMain->panValue), "22000");
    EXPECT_EQ(Shown(fmMain->panInt), "as integer: 22000");
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 7");
}

TEST_F(MainWindowTest, MemosOfDifferentLengths) {
    // mem1 now has eight lines and mem2 seven, so the last entry has no value beside it.
    fmMain->mem1->Lines()->Add("Extra");
    Click(fmMain->spbtAdd);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 7");
    EXPECT_EQ(LinesOf(fmMain->lstbCB1).size(), 8u);
    ClickLine(fmMain->lstbCB1, 7);
    EXPECT_EQ(fmMain->QVComboBox->ItemIndex(), 7);
    EXPECT_EQ(fmMain->lstbCB2->ItemIndex(), -1) << "no line 7 to select";
    EXPECT_EQ(Shown(fmMain->panValue), "");
    EXPECT_EQ(Shown(fmMain->panInt), "as integer: 0");
}

TEST_F(MainWindowTest, MemoTextIsUsedAsEdited) {
    fmMain->mem1->SetText("Alpha\nBeta\n");
    // "abc" is no number and reads as 0. "$1F" is hexadecimal with a leading dollar sign: 1 * 16 +
    // 15 = 31.
    fmMain->mem2->SetText("abc\n$1F\n");
    Click(fmMain->spbtAdd);
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), (Lines{"Alpha", "Beta"})) << "no entry for the last break";
    ClickLine(fmMain->lstbCB1, 0);
    EXPECT_EQ(Shown(fmMain->panValue), "abc");
    EXPECT_EQ(Shown(fmMain->panInt), "as integer: 0");
    ClickLine(fmMain->lstbCB1, 1);
    EXPECT_EQ(Shown(fmMain->panInt), "as integer: 31");
}

TEST_F(MainWindowTest, TypingInAMemoChangesWhatIsAdded) {
    auto* memo = NativeWidget(fmMain->mem1);
    memo->setFocus();
    // Ctrl+End puts the cursor after the last sample, and Return opens a new line. Without them
    // "Typed" would be joined to a sample and not be an entry of its own.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Typed");
    Click(fmMain->spbtAdd);
    EXPECT_EQ(LinesOf(fmMain->lstbCB1).back(), "Typed");
}

// What the user types reaches the lists byte for byte: a no-break space stays
// one, and so do characters beyond the Basic Multilingual Plane.
TEST_F(MainWindowTest, TypedCharactersReachTheListsUnchanged) {
    auto* memo = NativeWidget(fmMain->mem2);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // zeros after \xa0 would be read as part of the escape.
    const String typed = "1\xc2\xa0"
                         "000 \xf0\x9f\x98\x80";
    // One key event carries the whole text. The memo inserts the event's text, so the key code
    // does not matter.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
    QApplication::sendEvent(memo, &key);
    Click(fmMain->spbtAdd);
    // The seven sample values take indexes 0 to 6, so the typed line is number 7.
    EXPECT_EQ(fmMain->QVComboBox->ValueList()->Strings(7), typed);
}

// Text a memo was given, bytes that are no UTF-8 among them, is what it adds
// until the user edits it.
TEST_F(MainWindowTest, AMemosGivenBytesAreAddedAsTheyAre) {
    fmMain->mem1->SetText("\xff\xfe\nCoffee");
    Click(fmMain->spbtAdd);
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), (Lines{"\xff\xfe", "Coffee"}));
}

TEST_F(MainWindowTest, LoadReadsTestDat) {
    // The second line has no separator, and its whole text then serves as both entry and value.
    WriteBytes("test.dat", "Coffee;48000\r\nTea\r\n");
    Click(fmMain->spbtLoad);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 2");
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), (Lines{"Coffee", "Tea"}));
    EXPECT_EQ(LinesOf(fmMain->lstbCB2), (Lines{"48000", "Tea"}));
}

// The list boxes mirror the component's lists by sharing their lines: after a
// load, a sort and each refresh, the bytes on screen are the component's own.
TEST_F(MainWindowTest, LoadSortAndRefreshCopyNoLine) {
    WriteBytes("test.dat", "Zorro;25000\r\nCoffee;48000\r\nTea\r\n");
    // Comparing data() compares addresses, so a copy with equal bytes would fail. The lists are
    // fetched afresh on each call, because a sort changes their order.
    auto expectShared = [&](const char* after) {
        const LineList entries = fmMain->QVComboBox->Items()->AllLines();
        const LineList values = fmMain->QVComboBox->ValueList()->AllLines();
        const LineList left = fmMain->lstbCB1->Items()->AllLines();
        const LineList right = fmMain->lstbCB2->Items()->AllLines();
        // ASSERT leaves only this lambda, which is enough to keep the loop below from indexing
        // past the end of a shorter list.
        ASSERT_EQ(left.Count(), entries.Count()) << after;
        for (size_t i = 0; i < entries.Count(); ++i) {
            EXPECT_EQ(left[i].data(), entries[i].data()) << after << ", entry " << i;
            EXPECT_EQ(right[i].data(), values[i].data()) << after << ", value " << i;
        }
    };
    Click(fmMain->spbtLoad);
    expectShared("load");
    const LineList loaded = fmMain->QVComboBox->Items()->AllLines();
    // The first line is "Zorro;25000". The entry takes five bytes and the separator one, so the
    // value starts 5 + 1 = 6 bytes after the entry.
    EXPECT_EQ(fmMain->QVComboBox->ValueList()->AllLines()[0].data(), loaded[0].data() + 6)
        << "entry and value are views into the file's one buffer";
    Click(fmMain->spbtSort);
    expectShared("sort");
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), (Lines{"Coffee", "Tea", "Zorro"}));
}

TEST_F(MainWindowTest, SaveWritesTest2DatAndChangesNothingOnScreen) {
    Click(fmMain->spbtAdd);
    ClickLine(fmMain->lstbCB1, 5);
    // The mouse is parked in the same corner before each screenshot. Otherwise the button it was
    // left on could be drawn as hovered in one picture only.
    QTest::mouseMove(window, QPoint(1, 1));
    const QImage before = window->grab().toImage();
    Click(fmMain->spbtSave);
    QTest::mouseMove(window, QPoint(1, 1));
    EXPECT_EQ(ReadBytes("test2.dat"), ReadBytes(Fixture("samples_test2.dat")));
    ExpectSelected(5);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 7");
    EXPECT_EQ(window->grab().toImage(), before);
}

TEST_F(MainWindowTest, ExitClosesTheMainWindow) {
    Click(fmMain->spbtExit);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, UnboundComboChangeAlignsTheListBoxes) {
    Click(fmMain->spbtAdd);
    fmMain->QVComboBox->SetItemIndex(3);
    // Choosing an entry leaves the lists alone, so the handler is called directly. It brings both
    // lists and the panels to the combo box's entry 3, with value 34000.
    fmMain->QVComboBoxChange();
    ExpectSelected(3);
    EXPECT_EQ(Shown(fmMain->panValue), "34000");
}

// A plain TEST without the fixture, because the form has to be seen between its creation and its
// first showing.
TEST(MainWindowStartUp, CreationRunsFormCreateWhileTheWindowIsStillHidden) {
    TempDir dir;
    Application->CreateForm(fmMain);
    EXPECT_EQ(Application->MainForm(), fmMain);
    ASSERT_NE(NativeWidget(fmMain), nullptr);
    EXPECT_FALSE(NativeWidget(fmMain)->isVisible());
    EXPECT_EQ(fmMain->panInfo->Caption(), "Number of records: 0");
    delete fmMain;
    // The test deletes the form itself, so it also clears the global pointer, which would
    // otherwise dangle for whatever runs next.
    fmMain = nullptr;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// Every button is pressed by its key with the focus in any control that takes it,
// and the key shows in its tooltip and reaches screen readers.
TEST_F(MainWindowTest, EveryButtonHasAShortcutThatWorksFromEveryControl) {
    struct Row {
        TSpeedButton* Button;
        Qt::Key Key;
        const char* Shown;
    };
    const std::vector<Row> rows = {
        {fmMain->spbtAdd, Qt::Key_I, "Ctrl+I"},  {fmMain->spbtClear, Qt::Key_L, "Ctrl+L"},
        {fmMain->spbtLoad, Qt::Key_O, "Ctrl+O"}, {fmMain->spbtSave, Qt::Key_S, "Ctrl+S"},
        {fmMain->spbtSort, Qt::Key_T, "Ctrl+T"}, {fmMain->spbtExit, Qt::Key_Q, "Ctrl+Q"}};
    const std::vector<TControl*> focusable = {fmMain->mem1, fmMain->mem2, fmMain->lstbCB1,
                                              fmMain->lstbCB2, fmMain->QVComboBox};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Button->Name());
        QWidget* button = NativeWidget(row.Button);
        EXPECT_EQ(button->toolTip().toStdString(), row.Button->Caption() + " (" + row.Shown + ")");
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(reader, nullptr);
        ASSERT_NE(reader->actionInterface(), nullptr);
        EXPECT_EQ(reader->actionInterface()
                      ->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                      .join(','),
                  row.Shown);
        EXPECT_EQ(reader->text(QAccessible::Description).toStdString(),
                  std::string("Shortcut: ") + row.Shown);

        int clicks = 0;
        // A counter replaces the button's own work, so Exit does not close the window and Load and
        // Save touch no file. It refers to `clicks`, which lives for this row only, so the button
        // must not be pressed after the row ends.
        row.Button->OnClick = [&](TObject*) { ++clicks; };
        for (TControl* control : focusable) {
            SCOPED_TRACE(control->Name());
            NativeWidget(control)->setFocus();
            // The focus may land on a child of the control, such as a combo box's edit field, so
            // the key is sent to the widget that really has it.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            const int before = clicks;
            QTest::keyClick(focus, row.Key, Qt::ControlModifier);
            EXPECT_EQ(clicks, before + 1);
            // A shortcut must leave the focus where the user was working.
            EXPECT_EQ(NativeWidget(row.Button)->hasFocus(), false);
        }
    }
}

// The keys run the buttons' own work.
TEST_F(MainWindowTest, ShortcutsAddSaveAndExit) {
    NativeWidget(fmMain->mem1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 7");
    EXPECT_EQ(fmMain->mem1->Lines()->ToVector(), SampleEntries()); // the key typed nothing
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists("test2.dat"));
    // Exit comes last because it closes the window the other keys need.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

namespace {

// What the window last told screen readers away from the focus ("" for nothing).
std::string Announced(QWidget* window) {
    // Looks among the window's direct accessible children and returns the name of the first with
    // the Notification role.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; i < reader->childCount(); ++i)
        if (reader->child(i)->role() == QAccessible::Notification)
            return reader->child(i)->text(QAccessible::Name).toStdString();
    return "";
}

std::string LineDescription(TListBox* list, int row) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(NativeWidget(list));
    // `row` counts from zero and must be a line the list has, as the child is used unchecked.
    return reader->child(row)->text(QAccessible::Description).toStdString();
}

} // namespace

TEST_F(MainWindowTest, ScreenReadersHearWhatTheButtonsChange) {
    EXPECT_EQ(Announced(window), "") << "nothing at the start";
    struct Row {
        TSpeedButton* Button;
        const char* Heard;
    };
    // The order matters, as each press starts from the lists the one before left: 7 records, still
    // 7 after the sort and the save, 14 after the second add, then 0.
    const std::vector<Row> rows = {{fmMain->spbtAdd, "Number of records: 7"},
                                   {fmMain->spbtSort, "Number of records: 7"},
                                   {fmMain->spbtSave, "Lists saved to file test2.dat"},
                                   {fmMain->spbtAdd, "Number of records: 14"},
                                   {fmMain->spbtClear, "Number of records: 0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Heard);
        Click(row.Button);
        EXPECT_EQ(Announced(window), row.Heard);
    }
}

TEST_F(MainWindowTest, ScreenReadersHearEachLineWithItsPartner) {
    Click(fmMain->spbtAdd);
    EXPECT_EQ(LineDescription(fmMain->lstbCB1, 5), "48000") << "Coffee, with its value";
    EXPECT_EQ(LineDescription(fmMain->lstbCB2, 5), "Coffee") << "48000, with its entry";
}
