// SPDX-License-Identifier: MIT
// The window while a button's work runs: the event loop goes on, and what the
// user does meanwhile is done afterwards, once each, in order.
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace qv;

using MainWindowWorkTest = MainWindowFixture;
using Lines = std::vector<String>;

namespace {

// A press of the button itself, as its click signal reports it.
void Press(TControl* button) {
    static_cast<QAbstractButton*>(NativeWidget(button))->click();
}

// Ctrl+`key` put in the event queue of `widget`, as typed.
void PostCtrlKey(QWidget* widget, Qt::Key key) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QApplication::postEvent(widget, new QKeyEvent(type, key, Qt::ControlModifier));
}

// A click of the left button on `control`, put in the event queue.
void PostClick(TControl* control) {
    QWidget* widget = NativeWidget(control);
    const QPointF at = QRectF(widget->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QApplication::postEvent(widget, new QMouseEvent(type, at, widget->mapToGlobal(at),
                                                        Qt::LeftButton, held, Qt::NoModifier));
    }
}

Lines Twice(const Lines& lines) {
    Lines twice = lines;
    twice.insert(twice.end(), lines.begin(), lines.end());
    return twice;
}

} // namespace

// The window's event loop runs while the sort does: a queued call runs before
// the sorted lists are shown.
TEST_F(MainWindowWorkTest, TheEventLoopRunsWhileTheSortRuns) {
    Click(fmMain->spbtAdd);
    Lines shownMeanwhile;
    QMetaObject::invokeMethod(
        window, [&] { shownMeanwhile = LinesOf(fmMain->lstbCB1); }, Qt::QueuedConnection);
    Press(fmMain->spbtSort);
    EXPECT_EQ(shownMeanwhile, SampleEntries()) << "the call ran after the sort";
    EXPECT_EQ(LinesOf(fmMain->lstbCB1),
              (Lines{"Arnold", "Barns", "Coffee", "Marshall", "Smith", "Yamamoto", "Zorro"}));
}

// Keys and a click queued while "Sort list" runs: Ctrl+L (Clear), Ctrl+I (Add
// strings) and a click on "Add strings" are each done once, in that order,
// after the sort, whose result they start from.
TEST_F(MainWindowWorkTest, InputMadeDuringTheSortIsDoneAfterItInOrder) {
    Click(fmMain->spbtAdd);
    PostCtrlKey(window, Qt::Key_L);
    PostCtrlKey(window, Qt::Key_I);
    PostClick(fmMain->spbtAdd);
    Press(fmMain->spbtSort);
    QApplication::processEvents();
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 14");
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), Twice(SampleEntries()));
    EXPECT_EQ(LinesOf(fmMain->lstbCB2), Twice(SampleValues()));
}

// A second press of "Load" and one of "Add strings" queued while a load runs
// are done after it, in turn: the file's records, then the samples after them.
TEST_F(MainWindowWorkTest, PressesQueuedDuringALoadFollowIt) {
    WriteBytes("test.dat", "Barns;22000\r\nCoffee;48000\r\n");
    PostClick(fmMain->spbtLoad);
    PostClick(fmMain->spbtAdd);
    Press(fmMain->spbtLoad);
    QApplication::processEvents();
    Lines entries = {"Barns", "Coffee"};
    for (const String& entry : SampleEntries())
        entries.push_back(entry);
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), entries);
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 9");
}

// Closing the window while the sort runs closes it once the sorted lists are
// shown.
TEST_F(MainWindowWorkTest, ACloseDuringTheSortComesAfterIt) {
    Click(fmMain->spbtAdd);
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    Press(fmMain->spbtSort);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(LinesOf(fmMain->lstbCB1).front(), "Arnold");
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

namespace {

// The sample records, seven a line "entry;value" with CR LF, as "Save" writes them.
std::string SavedSamples() {
    std::string bytes;
    const Lines entries = SampleEntries(), values = SampleValues();
    for (size_t i = 0; i < entries.size(); ++i)
        bytes += entries[i] + ";" + values[i] + "\r\n";
    return bytes;
}

} // namespace

// "Save" runs away from the window as "Load" and "Sort list" do: a queued call
// runs while the file is written, and what the user does meanwhile is done
// after it, in order (Ctrl+L, Clear, then a click on "Add strings"), so the
// file holds the records as they were when "Save" was pressed.
TEST_F(MainWindowWorkTest, TheWindowAnswersWhileTheSaveRuns) {
    Click(fmMain->spbtAdd);
    bool ranMeanwhile = false;
    QMetaObject::invokeMethod(
        window, [&] { ranMeanwhile = true; }, Qt::QueuedConnection);
    PostCtrlKey(window, Qt::Key_L);
    PostClick(fmMain->spbtAdd);
    Press(fmMain->spbtSave);
    EXPECT_TRUE(ranMeanwhile) << "the call ran after the save";
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), SampleEntries()) << "input was done during the save";
    EXPECT_EQ(ReadBytes("test2.dat"), SavedSamples());
    QApplication::processEvents();
    EXPECT_EQ(LinesOf(fmMain->lstbCB1), SampleEntries()) << "Clear, then Add strings";
    EXPECT_EQ(Shown(fmMain->panInfo), "Number of records: 7");
}

// Closing the window while the save runs closes it once the file is written.
TEST_F(MainWindowWorkTest, ACloseDuringTheSaveComesAfterIt) {
    Click(fmMain->spbtAdd);
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    Press(fmMain->spbtSave);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ReadBytes("test2.dat"), SavedSamples());
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}
