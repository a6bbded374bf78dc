// SPDX-License-Identifier: MIT
#include "ControlOnForm.h"
#include "ErrorTrap.h"
#include "Exception.h"
#include "NativeWidget.h"
#include "TForm.h"
#include "TSpeedButton.h"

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
    const TErrorReporter previous =
        SetErrorReporter([&](const String&) { shapesSeen.push_back(shape()); });
    QTest::mouseClick(widget, Qt::LeftButton);
    fail = true;
    QTest::mouseClick(widget, Qt::LeftButton);
    SetErrorReporter(previous);
    EXPECT_EQ(shapesSeen, (std::vector<int>{Qt::WaitCursor, Qt::WaitCursor, -1}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
