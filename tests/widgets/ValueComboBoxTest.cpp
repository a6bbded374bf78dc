// SPDX-License-Identifier: MIT
#include "BoxRecords.h"
#include "TempDir.h"
#include <qvcombobox/ValueComboBox.h>

#include <QAbstractItemView>
#include <QDate>
#include <QDialog>
#include <QFormLayout>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using qv::ValueComboBox;

namespace {

// The entries stand out of alphabetical order, so a sort has something to move. The tests count on
// the positions: Smith at 3, Coffee at 5 and seven records in all.
const QStringList sampleEntries = {"Barns",    "Arnold", "Zorro",   "Smith",
                                   "Marshall", "Coffee", "Yamamoto"};
// Paired with the entries by index. 15000 stands twice, at 1 and at 6, so a search by value has
// two candidates, and a sort must carry the value along with its entry.
const QStringList sampleValues = {"22000", "15000", "25000", "34000", "18000", "48000", "15000"};

// GoogleTest makes a new fixture for each test, so box starts empty every time. Members are
// destroyed in reverse order, box before dir.
class ValueComboBoxTest : public ::testing::Test {
protected:
    // Appends to whatever the box holds, so a test that fills twice has to clear first. A failed
    // ASSERT_TRUE leaves only this function; the test that called it goes on, with the failure
    // recorded.
    void FillSamples() { ASSERT_TRUE(box.addRecords(sampleEntries, sampleValues)); }

    TempDir dir;
    ValueComboBox box;
};

} // namespace

TEST_F(ValueComboBoxTest, IsAQComboBoxNamedQvValueComboBox) {
    QWidget* widget = &box;
    EXPECT_EQ(qobject_cast<ValueComboBox*>(widget), &box);
    EXPECT_NE(qobject_cast<QComboBox*>(widget), nullptr);
    // className() comes from the class's own meta-object. A subclass without Q_OBJECT would answer
    // "QComboBox" here.
    EXPECT_STREQ(box.metaObject()->className(), "qv::ValueComboBox");
    EXPECT_TRUE(box.inherits("QComboBox"));
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentValue(), "");
    EXPECT_EQ(box.errorString(), "");
}

// Only the window and the dialog live on the stack. The central widget, the layouts and the boxes
// end up owned by one of the two and are deleted with it.
TEST(ValueComboBoxPlaces, WorksInALayoutADialogAndAMainWindow) {
    QMainWindow window;
    auto* central = new QWidget;
    auto* form = new QFormLayout(central);
    auto* inWindow = new ValueComboBox;
    form->addRow("Employee:", inWindow);
    window.setCentralWidget(central);
    QDialog dialog;
    auto* inDialog = new ValueComboBox(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(inDialog);
    for (ValueComboBox* box : {inWindow, inDialog}) {
        box->addItem("Coffee", QStringLiteral("48000"));
        box->window()->show();
        // show() only asks for the window; the wait lets events run until it is on the screen, so
        // that what follows is tried on a window really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->window()));
        EXPECT_TRUE(box->isVisible());
        EXPECT_GT(box->width(), 0);
        // Nobody selects the record: QComboBox itself makes the first item added to an empty list
        // the current one, and the value has to follow.
        EXPECT_EQ(box->currentValue(), "48000");
    }
}

// Each of QComboBox's own ways of changing the entries keeps every value with
// its entry.
TEST_F(ValueComboBoxTest, TheComboBoxsOwnMembersKeepEveryValueWithItsEntry) {
    // One change made to a box of a, b, c with the values 1, 2, 3, and the complete lists expected
    // after it, so that a value slipping to a neighbouring entry shows as well.
    struct Case {
        const char* name;
        std::function<void(ValueComboBox&)> change;
        QStringList entries, values;
    };
    const Case cases[] = {
        {"addItem",
         [](ValueComboBox& b) { b.addItem("Tea", QStringLiteral("9")); },
         {"a", "b", "c", "Tea"},
         {"1", "2", "3", "9"}},
        {"addItem without a value",
         [](ValueComboBox& b) { b.addItem("Tea"); },
         {"a", "b", "c", "Tea"},
         {"1", "2", "3", ""}},
        {"addItem with an icon",
         [](ValueComboBox& b) {
             // The icon goes in through another overload of addItem and is stored under a role of
             // its own, beside the text and the value.
             QPixmap pixmap(8, 8);
             pixmap.fill(Qt::red);
             b.addItem(QIcon(pixmap), "Tea", QStringLiteral("9"));
         },
         {"a", "b", "c", "Tea"},
         {"1", "2", "3", "9"}},
        {"insertItem",
         [](ValueComboBox& b) { b.insertItem(1, "Tea", QStringLiteral("9")); },
         {"a", "Tea", "b", "c"},
         {"1", "9", "2", "3"}},
        {"insertItem first",
         [](ValueComboBox& b) { b.insertItem(0, "Tea", QStringLiteral("9")); },
         {"Tea", "a", "b", "c"},
         {"9", "1", "2", "3"}},
        {"removeItem", [](ValueComboBox& b) { b.removeItem(1); }, {"a", "c"}, {"1", "3"}},
        {"setItemText",
         [](ValueComboBox& b) { b.setItemText(2, "z"); },
         {"a", "b", "z"},
         {"1", "2", "3"}},
        {"setItemData",
         [](ValueComboBox& b) { b.setItemData(0, QStringLiteral("7")); },
         {"a", "b", "c"},
         {"7", "2", "3"}},
        {"clear", [](ValueComboBox& b) { b.clear(); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueComboBox b;
        // The entry is worked out from the value: "1" gives 'a' + 0, "2" gives 'b' and "3" gives
        // 'c'.
        for (const char* v : {"1", "2", "3"})
            b.addItem(QString(QChar('a' + (v[0] - '1'))), QString(v));
        c.change(b);
        EXPECT_EQ(Entries(b), c.entries);
        EXPECT_EQ(Values(b), c.values);
    }
}

TEST_F(ValueComboBoxTest, ValuesAreItemDataInUserRole) {
    FillSamples();
    EXPECT_EQ(box.itemData(5), QVariant(QStringLiteral("48000")));
    // The type is checked apart from the content: the value must be held as a QString, not merely
    // be convertible to one.
    EXPECT_EQ(box.itemData(5, Qt::UserRole).metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(box.findData(QStringLiteral("34000")), 3);
    EXPECT_EQ(box.findData(QStringLiteral("15000")), 1) << "the first of two";
    EXPECT_EQ(box.findData(QStringLiteral("99")), -1);
    // A value is found by the whole of it, past the part a list shows.
    const QString head(4096, 'v');
    // The new record gets index 7, after the seven samples. Its value is 4097 characters long, so
    // a search that compared only the first 4096 would wrongly find it for head alone.
    box.addItem("Long", head + "w");
    EXPECT_EQ(box.findData(head), -1);
    EXPECT_EQ(box.findData(head + "w"), 7);
    EXPECT_EQ(box.findText("Coffee"), 5);
    box.setCurrentIndex(5);
    EXPECT_EQ(box.currentData(), QVariant(QStringLiteral("48000")));
    EXPECT_EQ(box.currentValue(), "48000");
    // Reads through Qt's property system instead of the C++ getter. An undeclared property would
    // give an invalid QVariant.
    EXPECT_EQ(box.property("currentValue"), QVariant(QStringLiteral("48000")));
}

TEST_F(ValueComboBoxTest, AddRecordsAppendsThemInOneStep) {
    FillSamples();
    // The spy starts after the samples are in, so it counts the second call's insertion alone. Two
    // records inserted one by one would make the count 2.
    QSignalSpy inserted(box.model(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(box.addRecords({"Tea", "Milk"}, {"1", "2"}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Entries(box), sampleEntries + QStringList({"Tea", "Milk"}));
    EXPECT_EQ(Values(box), sampleValues + QStringList({"1", "2"}));
}

TEST_F(ValueComboBoxTest, AddRecordsOfUnequalListsChangesNothing) {
    FillSamples();
    // Two entries meet one value: Milk, at index 1, has none, and 1 is the number the message
    // gives. Tea, which does have a value, must not be added either.
    EXPECT_FALSE(box.addRecords({"Tea", "Milk"}, {"1"}));
    EXPECT_EQ(box.errorString(), "List index out of bounds (1)");
    EXPECT_EQ(Entries(box), sampleEntries);
    EXPECT_EQ(Values(box), sampleValues);
    // Two empty lists are equally long, so adding nothing counts as a success.
    EXPECT_TRUE(box.addRecords({}, {}));
    EXPECT_EQ(box.errorString(), "") << "a success clears the error";
}

TEST_F(ValueComboBoxTest, CurrentValueChangedTellsEverySelectionChange) {
    FillSamples();
    // Connected once the samples are in, because filling the empty box already selects record 0
    // and would add a signal to the count.
    QSignalSpy spy(&box, &ValueComboBox::currentValueChanged);
    QStringList heard;
    QObject::connect(&box, &ValueComboBox::currentValueChanged,
                     [&](const QString& v) { heard << v; });
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    box.setCurrentIndex(5);                      // by the program
    // Down on the closed box goes from record 5 to record 6, the last one, whose value is 15000.
    QTest::keyClick(&box, Qt::Key_Down);         // by the keyboard
    // The index stays at 6 here, so a signal tied to index changes alone would miss this new
    // value.
    box.setItemData(6, QStringLiteral("16000")); // the selected record's value
    box.setItemData(0, QStringLiteral("1"));     // another record's: nothing to tell
    box.setCurrentIndex(-1);
    // Five steps and four signals: 5 tells 48000, Down tells 15000, the new data tells 16000, the
    // change to record 0 is silent, and no selection tells an empty value.
    const QStringList told = {"48000", "15000", "16000", ""};
    EXPECT_EQ(heard, told);
    ASSERT_EQ(spy.count(), told.size());
    for (int i = 0; i < told.size(); ++i)
        EXPECT_EQ(spy.at(i).at(0).toString(), told[i]);
}

TEST_F(ValueComboBoxTest, CurrentValueChangedTellsAPickWithTheMouse) {
    FillSamples();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &ValueComboBox::currentValueChanged);
    box.showPopup();
    QAbstractItemView* view = box.view();
    // The list opens in a window of its own, which has to be on the screen before a click can
    // reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // visualRect() answers in the viewport's coordinates, which is why the click goes to the
    // viewport and not to the view. Row 3 is Smith, and record 0 was selected until now, so the
    // pick is a real change.
    const QPoint at = view->visualRect(box.model()->index(3, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(box.currentIndex(), 3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "34000");
}

TEST_F(ValueComboBoxTest, SortRecordsKeepsRecordsWholeAndTheSelectedOneSelected) {
    FillSamples();
    box.setCurrentIndex(5);
    // Both spies come after the selection of record 5, so they hear the sort alone. Coffee moves
    // from index 5 to 2: the index signal must come once, the value signal not at all.
    QSignalSpy spy(&box, &ValueComboBox::currentValueChanged);
    QSignalSpy moved(&box, &QComboBox::currentIndexChanged);
    ASSERT_TRUE(box.sortRecords());
    EXPECT_EQ(Entries(box),
              (QStringList{"Arnold", "Barns", "Coffee", "Marshall", "Smith", "Yamamoto", "Zorro"}));
    EXPECT_EQ(Values(box),
              (QStringList{"15000", "22000", "48000", "18000", "34000", "15000", "25000"}));
    EXPECT_EQ(box.currentText(), "Coffee");
    EXPECT_EQ(box.currentValue(), "48000");
    EXPECT_EQ(spy.count(), 0) << "the same record stays selected";
    ASSERT_EQ(moved.count(), 1) << "at another index";
    EXPECT_EQ(moved.at(0).at(0).toInt(), 2);
    ASSERT_TRUE(box.sortRecords());
    EXPECT_EQ(moved.count(), 1) << "a sorted list sorted again moves nothing";
}

// The event loop goes on while the records are sorted or loaded: a queued call
// runs before the work's result is there.
TEST_F(ValueComboBoxTest, SortAndLoadLeaveTheEventLoopRunning) {
    WriteBytes("test.dat", "Coffee;48000\r\n");
    const std::function<bool()> works[] = {[&] { return box.sortRecords(); },
                                           [&] { return box.loadFromFile("test.dat"); }};
    for (const auto& work : works) {
        // Filling appends, so without this the second round would start with the records left by
        // the sort, and the comparison with the samples would fail.
        box.clear();
        FillSamples();
        QStringList meanwhile;
        // A queued call waits for the event loop. It can run before work() returns only if the
        // work itself lets events through, and it then sees the old records; otherwise meanwhile
        // is still empty at the check.
        QMetaObject::invokeMethod(
            &box, [&] { meanwhile = Entries(box); }, Qt::QueuedConnection);
        ASSERT_TRUE(work());
        EXPECT_EQ(meanwhile, sampleEntries) << "the call ran after the work";
        // Shows that the work did change the list: the sort puts Arnold first, the load leaves
        // Coffee alone.
        EXPECT_NE(Entries(box), sampleEntries);
    }
}

// A style that covers a box that cannot be edited with its list (Fusion) has
// Qt measure every entry; a long list drops down below the box instead, the
// selected entry in view.
TEST(ValueComboBoxPopup, ALongListDropsDownBelowTheBoxWithTheSelectedEntryInView) {
    // 1000 and 1001 stand on the two sides of the length at which the popup changes its place; 50
    // and 200000 lie well within each side.
    for (const int entries : {50, 1000, 1001, 200000}) {
        SCOPED_TRACE(entries);
        QWidget window;
        auto* box = new ValueComboBox(&window);
        QStringList texts, values;
        for (int i = 0; i < entries; ++i) {
            // Entry and value carry the row's number, so the value read at the end tells which row
            // was picked.
            texts << QStringLiteral("Entry %1").arg(i);
            values << QString::number(i);
        }
        ASSERT_TRUE(box->addRecords(texts, values));
        box->setCurrentIndex(entries / 2);
        window.resize(300, 200);
        box->setGeometry(10, 80, 280, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QStyleOptionComboBox option;
        option.initFrom(box);
        // A style that answers 0 never covers the box with its list, so there is no difference to
        // test. The skip ends the whole test, not just this length.
        if (!box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box))
            GTEST_SKIP() << "the style drops every list down";
        box->showPopup();
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(view->window()->isVisible());
        const int boxTop = box->mapToGlobal(QPoint(0, 0)).y();
        // The position of the popup's window is compared with the box's top in screen coordinates.
        // Up to 1000 entries it starts above the box; beyond that it starts at the box's lower
        // edge, where one pixel of overlap is allowed.
        if (entries <= 1000)
            EXPECT_LT(view->window()->y(), boxTop) << "the style's own popup covers the box";
        else
            EXPECT_GE(view->window()->y(), boxTop + box->height() - 1) << "below the box";
        const QRect selected = view->visualRect(box->model()->index(entries / 2, 0));
        EXPECT_TRUE(view->viewport()->rect().contains(selected)) << "the selected entry is in view";
        // Down moves on from the selected row and Return takes the new one. With 1001 entries the
        // selection is 500, so the value becomes "501".
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(box->currentValue(), QString::number(entries / 2 + 1));
    }
}

TEST_F(ValueComboBoxTest, SavesAndLoadsTheListsFile) {
    FillSamples();
    ASSERT_TRUE(box.saveToFile("test2.dat"));
    EXPECT_EQ(ReadBytes("test2.dat"), ReadBytes(Fixture("samples_test2.dat")));
    ValueComboBox other;
    // Three kinds of line: an ordinary one; one without a semicolon, whose text serves as both
    // entry and value; and one with two semicolons, split at the first, so the value is "1;2". The
    // last ends in a line feed alone.
    WriteBytes("test.dat", "Coffee;48000\r\nTea\r\nMilk;1;2\n");
    ASSERT_TRUE(other.loadFromFile("test.dat"));
    EXPECT_EQ(Entries(other), (QStringList{"Coffee", "Tea", "Milk"}));
    EXPECT_EQ(Values(other), (QStringList{"48000", "Tea", "1;2"}));
    EXPECT_EQ(other.errorString(), "");
}

// A failure returns false, says why in the library's words and changes nothing:
// neither the records nor the file.
TEST_F(ValueComboBoxTest, AFailedLoadOrSaveChangesNothing) {
    // prepare spoils the records for the attempt and may be empty. Record numbers in the errors
    // count from 0, so "Zor;ro" at index 2 is record 2.
    struct Case {
        const char* name;
        std::function<void(ValueComboBox&)> prepare;
        std::function<bool(ValueComboBox&)> attempt;
        const char* error;
    };
    const Case cases[] = {
        {"load of a missing file",
         {},
         [](ValueComboBox& b) { return b.loadFromFile("missing.dat"); },
         "Cannot open file missing.dat"},
        {"load of a folder",
         {},
         [](ValueComboBox& b) { return b.loadFromFile("."); },
         "Cannot open file ."},
        {"save into a missing folder",
         {},
         [](ValueComboBox& b) { return b.saveToFile("no/test2.dat"); },
         "Cannot create file no/test2.dat"},
        {"save of an entry holding ;", [](ValueComboBox& b) { b.setItemText(2, "Zor;ro"); },
         [](ValueComboBox& b) { return b.saveToFile("test2.dat"); },
         "Cannot save record 2: its entry holds \";\""},
        {"save of a value holding a line break",
         [](ValueComboBox& b) { b.setItemData(0, QStringLiteral("1\n2")); },
         [](ValueComboBox& b) { return b.saveToFile("test2.dat"); },
         "Cannot save record 0: its value holds a line feed"},
        {"save of a value with no text", [](ValueComboBox& b) { b.setItemData(3, QPoint(1, 2)); },
         [](ValueComboBox& b) { return b.saveToFile("test2.dat"); },
         "Cannot save record 3: its value holds a QPoint, which has no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueComboBox b;
        ASSERT_TRUE(b.addRecords(sampleEntries, sampleValues));
        // Calling an empty std::function throws std::bad_function_call, so the cases with nothing
        // to prepare are passed over.
        if (c.prepare)
            c.prepare(b);
        // The old file is there before each attempt. A save that opened it for writing before it
        // had checked the records would already have emptied it.
        WriteBytes("test2.dat", "old;file\r\n");
        // Taken after prepare, whose own changes are part of the state that has to survive the
        // failure.
        const QStringList entries = Entries(b), values = Values(b);
        EXPECT_FALSE(c.attempt(b));
        EXPECT_EQ(b.errorString(), c.error);
        EXPECT_EQ(Entries(b), entries);
        EXPECT_EQ(Values(b), values);
        EXPECT_EQ(ReadBytes("test2.dat"), "old;file\r\n");
    }
}

// A value is kept as given and saved as its text: loaded again, it is text.
TEST_F(ValueComboBoxTest, AValueOfAnotherTypeIsSavedAsItsText) {
    box.addItem("A", 42);
    box.addItem("B", 2.5);
    box.addItem("C", QDate(2024, 5, 6));
    // The number is still an int in the box; it becomes text in the file only.
    EXPECT_EQ(box.itemData(0).metaType(), QMetaType::fromType<int>());
    ASSERT_TRUE(box.saveToFile("test2.dat"));
    EXPECT_EQ(ReadBytes("test2.dat"), "A;42\r\nB;2.5\r\nC;2024-05-06\r\n");
    // The load replaces the three records, so item 0 is now the one read back, and its value is
    // the string "42".
    ASSERT_TRUE(box.loadFromFile("test2.dat"));
    EXPECT_EQ(box.itemData(0), QVariant(QStringLiteral("42")));
}

TEST_F(ValueComboBoxTest, AccentedTextIsShownAndKeptByteForByte) {
    // Each é is the two UTF-8 bytes c3 a9. The t can follow directly, since it is no hexadecimal
    // digit and so ends the escape. The five bytes must show as three characters and be saved as
    // the same five.
    WriteBytes("test.dat", "\xc3\xa9t\xc3\xa9;1\r\n");
    ASSERT_TRUE(box.loadFromFile("test.dat"));
    EXPECT_EQ(box.itemText(0), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    ASSERT_TRUE(box.saveToFile("test2.dat"));
    EXPECT_EQ(ReadBytes("test2.dat"), "\xc3\xa9t\xc3\xa9;1\r\n");
}
