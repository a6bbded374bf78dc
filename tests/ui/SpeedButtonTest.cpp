// SPDX-License-Identifier: MIT
#include "ControlOnForm.h"
#include <qvcombobox/ErrorTrap.h>
#include <qvcombobox/Exception.h>
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TSpeedButton.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTest>

using namespace qv;

namespace {
class SpeedButtonTest : public ControlOnForm<TSpeedButton> {
protected:
    SpeedButtonTest() {
        button->SetBounds(10, 10, 80, 22);
        button->SetFlat(true);
        button->SetCaption("Press");
        button->OnClick = [this](TObject*) { ++clicks; };
        form->Show();
        widget = NativeWidget(button);
    }
    TSpeedButton* const button = control;
    QWidget* widget = nullptr;
    int clicks = 0;
};
} // namespace

TEST_F(SpeedButtonTest, ClickFiresOnReleaseOverTheButton) {
    QTest::mousePress(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->ButtonState(), TSpeedButton::State::Down);
    QTest::mouseRelease(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(clicks, 1) << "released outside";
    QTest::mouseClick(widget, Qt::RightButton);
    EXPECT_EQ(clicks, 1) << "right button";
}

TEST_F(SpeedButtonTest, FlatUntilThePointerIsOverIt) {
    EXPECT_EQ(button->ButtonState(), TSpeedButton::State::Up);
    widget->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_EQ(button->ButtonState(), TSpeedButton::State::Hot);
    button->SetFlat(false);
    widget->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_EQ(button->ButtonState(), TSpeedButton::State::Hot) << "a raised edge when not flat";
}

TEST_F(SpeedButtonTest, NeverTakesTheFocus) {
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), widget);
}

// A button's work may take long: the cursor shows the program busy while it
// runs, and is back before an error is shown and after every way out.
TEST_F(SpeedButtonTest, ShowsABusyCursorWhileItsWorkRuns) {
    std::vector<int> shapesSeen;
    auto shape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? int(cursor->shape()) : -1;
    };
    bool fail = false;
    button->OnClick = [&](TObject*) {
        shapesSeen.push_back(shape());
        if (fail)
            throw EInvalidOperation("failed");
    };
    const ErrorReporter previous =
        SetErrorReporter([&](const String&) { shapesSeen.push_back(shape()); });
    QTest::mouseClick(widget, Qt::LeftButton);
    fail = true;
    QTest::mouseClick(widget, Qt::LeftButton);
    SetErrorReporter(previous);
    EXPECT_EQ(shapesSeen, (std::vector<int>{Qt::WaitCursor, Qt::WaitCursor, -1}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {
// Two buttons with shortcuts, and a log of their clicks ('P', 'R') and of the
// form's close ('x').
class SpeedButtonKeysTest : public SpeedButtonTest {
protected:
    SpeedButtonKeysTest() {
        other->SetParent(form.get());
        other->SetBounds(10, 40, 80, 22);
        button->SetShortCut("Ctrl+P");
        other->SetShortCut("Ctrl+R");
        button->OnClick = [this](TObject*) { log += 'P'; };
        other->OnClick = [this](TObject*) { log += 'R'; };
        form->SetClosedHandler([this] { log += 'x'; });
    }
    // Types each step at once, with nothing in between: 'P' and 'R' are the
    // buttons' keys, 'p' a repeat of P's key held down, 'x' closes the form.
    void Type(const std::string& steps) {
        QWidget* const window = NativeWidget(form.get());
        for (const char step : steps) {
            if (step == 'x')
                form->Close();
            else if (step == 'p')
                for (const bool press : {true, false})
                    QTest::simulateEvent(window, press, Qt::Key_P, Qt::ControlModifier, {}, true);
            else
                QTest::keyClick(window, Qt::Key(step), Qt::ControlModifier);
        }
    }
    bool BothUp() const {
        return button->ButtonState() != TSpeedButton::State::Down &&
               other->ButtonState() != TSpeedButton::State::Down;
    }
    TSpeedButton* const other = new TSpeedButton(form.get());
    std::string log;
};
} // namespace

// Every press of a shortcut clicks its button once, in the order typed, however
// quickly the presses come; a close that comes after a press comes after its
// click; a key held down is one press.
TEST_F(SpeedButtonKeysTest, EveryPressClicksOnceInTheOrderTyped) {
    struct Row {
        const char* Name;
        std::string Typed;
        std::string Done;
    };
    const std::vector<Row> rows = {{"one press", "P", "P"},
                                   {"two quick presses", "PP", "PP"},
                                   {"three quick presses", "PPP", "PPP"},
                                   {"two buttons in turn", "PRPR", "PRPR"},
                                   {"a close right after a press", "Px", "Px"},
                                   {"a close right after two presses", "PPx", "PPx"},
                                   {"a key held down", "Pppp", "P"},
                                   {"a key held down, then pressed again", "PppP", "PP"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(NativeWidget(form.get())));
        log.clear();
        Type(row.Typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return BothUp(); }, 2000));
        EXPECT_EQ(log, row.Done);
    }
}

// The button shows itself down while the work of its key runs, and up after.
TEST_F(SpeedButtonKeysTest, ShowsItselfDownWhileItsKeysWorkRuns) {
    std::vector<TSpeedButton::State> states;
    button->OnClick = [&](TObject*) { states.push_back(button->ButtonState()); };
    ASSERT_TRUE(QTest::qWaitForWindowActive(NativeWidget(form.get())));
    Type("P");
    EXPECT_TRUE(QTest::qWaitFor([&] { return BothUp(); }, 2000));
    EXPECT_EQ(states, std::vector<TSpeedButton::State>{TSpeedButton::State::Down});
    EXPECT_EQ(button->ButtonState(), TSpeedButton::State::Up);
}
