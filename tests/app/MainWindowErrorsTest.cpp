// SPDX-License-Identifier: MIT
#include "ErrorBoxWatcher.h"
#include "Faults.h"
#include "MainWindowFixture.h"
#include <qvcombobox/Exception.h>

#include <filesystem>

#include <QPlainTextEdit>

using namespace qv;

using MainWindowErrorsTest = MainWindowFixture;
using Lines = std::vector<String>;
namespace fs = std::filesystem;

namespace {
// The ASSERT leaves this helper alone, before Boxes()[0] could be read from an empty list; the
// calling test runs on after it.
void ExpectOneBox(const ErrorBoxWatcher& watcher, const String& text) {
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    const ErrorBoxWatcher::Box& box = watcher.Boxes()[0];
    EXPECT_EQ(box.title, Application->Title());
    EXPECT_EQ(box.text, text);
    EXPECT_TRUE(box.errorIcon);
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK:OK"}));
}
} // namespace

TEST_F(MainWindowErrorsTest, LoadWithoutTestDatShowsTheErrorAndKeepsTheLists) {
    Click(fmMain->spbtAdd);
    ErrorBoxWatcher watcher;
    Click(fmMain->spbtLoad);
    ExpectOneBox(watcher, "Cannot open file test.dat.");
    EXPECT_EQ(fmMain->QVComboBox->Count(), 7);
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), SampleEntries());
    ClickLine(fmMain->lstbCB1, 5);
    EXPECT_EQ(Shown(fmMain->panValue), "48000") << "the program goes on, lists intact";
}

// Two values stand against seven entries, so the first index without a value is 2, the number in
// the message. The file already there must keep its bytes.
TEST_F(MainWindowErrorsTest, SaveWithTooFewValuesShowsTheIndexWithoutAFullStop) {
    WriteBytes("test2.dat", "old\r\n");
    fmMain->mem2->Lines()->SetAll({"1", "2"});
    Click(fmMain->spbtAdd);
    ErrorBoxWatcher watcher;
    Click(fmMain->spbtSave);
    ExpectOneBox(watcher, "List index out of bounds (2)");
    EXPECT_EQ(ReadBytes("test2.dat"), "old\r\n");
}

// A folder of that name stands in the way of the file. Clear is clicked after the box to show that
// later clicks are still handled.
TEST_F(MainWindowErrorsTest, SaveThatCannotCreateTheFile) {
    fs::create_directory("test2.dat");
    Click(fmMain->spbtAdd);
    ErrorBoxWatcher watcher;
    Click(fmMain->spbtSave);
    ExpectOneBox(watcher, "Cannot create file test2.dat.");
    Click(fmMain->spbtClear);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 0");
}

TEST_F(MainWindowErrorsTest, AnErrorInAHandlerDoesNotStopTheProgram) {
    ErrorBoxWatcher watcher;
    // This handler replaces the form's own, so the click throws and clears nothing. The thrown
    // text has no full stop, and the box must show it with one.
    fmMain->spbtClear->OnClick = [](TObject*) { throw EWriteError("Stream write error"); };
    Click(fmMain->spbtClear);
    Click(fmMain->spbtAdd);
    ExpectOneBox(watcher, "Stream write error.");
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 7");
}

// A user types "Smith;Jr" into the entries memo: the save refuses that record
// instead of writing a file that would load back as "Smith" / "Jr;34000".
TEST_F(MainWindowErrorsTest, SaveRefusesAnEntryTypedWithASemicolon) {
    WriteBytes("test2.dat", "old\r\n");
    auto* memo = static_cast<QPlainTextEdit*>(NativeWidget(fmMain->mem1));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    for (int line = 0; line < 3; ++line)
        QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClicks(memo, ";Jr");
    Click(fmMain->spbtAdd);
    ASSERT_EQ(LinesOf(fmMain->lstbCB1)[3], "Smith;Jr");
    ErrorBoxWatcher watcher;
    Click(fmMain->spbtSave);
    ExpectOneBox(watcher, "Cannot save record 3: its entry holds \";\"");
    EXPECT_EQ(ReadBytes("test2.dat"), "old\r\n");
    // No partly written or temporary file may stay beside the old one.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"test2.dat"});
    ClickLine(fmMain->lstbCB1, 3);
    EXPECT_EQ(Shown(fmMain->panValue), "34000") << "the program goes on, lists intact";
}
