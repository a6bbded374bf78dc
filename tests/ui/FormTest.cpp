// SPDX-License-Identifier: MIT
#include "private/QtConversions.h"
#include <qvcombobox/NativeWidget.h>
#include <qvcombobox/TComboBox.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TPanel.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cmath>

using namespace qv;

TEST(Form, StoredSizeIsTheOuterFrame) {
    TForm form(nullptr);
    form.SetBounds(217, 106, 386, 335);
    form.SetConstraints(386, 386, 300, 0);
    form.Show();
    QWidget* window = NativeWidget(&form);
    EXPECT_EQ(window->size(), QSize(378, 308));
    EXPECT_EQ(window->minimumSize(), QSize(378, 273));
    EXPECT_EQ(window->maximumWidth(), 378);
    EXPECT_EQ(window->maximumHeight(), QWIDGETSIZE_MAX);
    window->resize(378, 400);
    EXPECT_EQ(form.Height(), 427) << "the stored size follows the window";
    EXPECT_EQ(form.ClientHeight(), 400);
}

// The stored place is the frame's, taken as 4 pixels a side and 23 at the top
// until the desktop frames the window: kept where the frame fits on the
// screen, moved in, no further than it must, where it does not.
TEST(Form, TheWindowOpensWhollyOnItsScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint farCorner = screen.bottomRight();
    const struct {
        const char* name;
        QPoint stored, placed;
    } cases[] = {
        {"fits", {217, 106}, {217, 106}},
        {"past the far corner", farCorner, {screen.right() + 1 - 386, screen.bottom() + 1 - 335}},
        {"before the screen", {-500, -500}, screen.topLeft()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        form.SetBounds(c.stored.x(), c.stored.y(), 386, 335);
        form.Show();
        EXPECT_EQ(NativeWidget(&form)->pos(), c.placed);
    }
}

// The desktop's size for a maximised window wins over the constraints (Wayland
// requires it); they hold again once the platform has restored the window.
TEST(Form, AMaximisedWindowTakesTheScreenAndIsConstrainedAgainWhenRestored) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 386, 335);
    form.SetConstraints(386, 386, 300, 0);
    form.Show();
    QWidget* window = NativeWidget(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->showMaximized();
    EXPECT_EQ(window->maximumWidth(), QWIDGETSIZE_MAX) << "lifted as soon as it is asked for";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->width() > 600; })) << window->width();
    window->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->maximumWidth() == 378; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->width() == 378; })) << window->width();
}

// Using a control whose form has no window yet makes the form's window, which
// makes its controls' widgets: the control gets that one widget, not a second.
TEST(Form, AControlUsedBeforeItsFormHasAWindowGetsOneWidget) {
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    ASSERT_EQ(NativeWidget(&form), nullptr);
    box->Items()->Add("a");
    const auto combos =
        NativeWidget(&form)->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(combos.size(), 1);
    EXPECT_EQ(combos[0], NativeWidget(box));
    EXPECT_EQ(combos[0]->count(), 1);
}

TEST(Form, AnchorsActOnTheClientArea) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 308, 227);
    auto* stretch = new TPanel(&form);
    auto* right = new TPanel(&form);
    for (TPanel* p : {stretch, right})
        p->SetParent(&form);
    stretch->SetBounds(10, 10, 100, 100);
    stretch->SetAnchors(akLeft | akTop | akRight | akBottom);
    right->SetBounds(200, 10, 50, 20);
    right->SetAnchors(akRight | akTop);
    form.Show();
    NativeWidget(&form)->resize(350, 250);
    EXPECT_EQ(NativeWidget(stretch)->geometry(), QRect(10, 10, 150, 150));
    EXPECT_EQ(NativeWidget(right)->geometry(), QRect(250, 10, 50, 20));
}

TEST(Form, PositionsAndSizesScaleWithTheTextHeight) {
    TForm form(nullptr);
    TFont big;
    big.Height = -22;
    form.SetFont(big);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 20, 100, 18);
    form.Show();
    const double scale = TextHeight(big) / 13.0;
    ASSERT_GT(scale, 1.5);
    EXPECT_DOUBLE_EQ(form.TextScale(), scale);
    auto s = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    EXPECT_EQ(NativeWidget(panel)->geometry(), QRect(s(10), s(20), s(100), s(18)));
    EXPECT_EQ(panel->Width(), 100) << "stored sizes stay unscaled";
}

// However large the font's scale and the stored size, the window asks for no
// more than 8192 pixels a side, nor does its minimum size: its backing store
// stays within 256 MiB.
TEST(Form, TheWindowIsNeverLargerThan8192PixelsASide) {
    TForm form(nullptr);
    TFont huge;
    huge.Height = -500;
    form.SetFont(huge);
    form.SetBounds(0, 0, 32767, 32767);
    form.SetConstraints(32767, 32767, 32767, 32767);
    const QWidget* window = form.Handle();
    EXPECT_EQ(window->size(), QSize(8192, 8192));
    EXPECT_EQ(window->minimumSize(), QSize(8192, 8192));
    EXPECT_EQ(window->maximumSize(), QSize(8192, 8192));
}

TEST(Form, TheWindowFontIsThirteenPixelsHigh) {
    TForm form(nullptr);
    EXPECT_EQ(form.Font().Name, "MS Sans Serif");
    EXPECT_DOUBLE_EQ(form.TextScale(), 1.0);
}

namespace {

// The children of the form's window that screen readers see in a role.
std::vector<QAccessibleInterface*> ReadableChildren(TForm& form, QAccessible::Role role) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.Handle());
    std::vector<QAccessibleInterface*> found;
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == role)
            found.push_back(window->child(i));
    return found;
}

} // namespace

TEST(Form, ScreenReadersSeeTheControlsOfAFormNotShownYetButNotAHiddenOne) {
    TForm form(nullptr);
    auto* shown = new TPanel(&form);
    shown->SetParent(&form);
    auto* hidden = new TPanel(&form);
    hidden->SetParent(&form);
    hidden->SetVisible(false);
    shown->SetCaption("shown");
    hidden->SetCaption("hidden");
    auto names = [&] {
        std::vector<std::string> found;
        for (QAccessibleInterface* child : ReadableChildren(form, QAccessible::StaticText))
            found.push_back(child->text(QAccessible::Name).toStdString());
        return found;
    };
    EXPECT_EQ(names(), std::vector<std::string>{"shown"}) << "before the form is shown";
    form.Show();
    EXPECT_EQ(names(), std::vector<std::string>{"shown"});
}

TEST(Form, AnAnnouncementIsANotificationNamedByItsText) {
    TForm form(nullptr);
    form.Show();
    EXPECT_TRUE(ReadableChildren(form, QAccessible::Notification).empty())
        << "nothing said yet, nothing to read";
    form.Announce("Number of records: 7");
    form.Announce("Lists saved");
    const auto notices = ReadableChildren(form, QAccessible::Notification);
    ASSERT_EQ(notices.size(), 1u) << "one voice for all the window says";
    EXPECT_EQ(notices[0]->text(QAccessible::Name).toStdString(), "Lists saved");
    EXPECT_FALSE(notices[0]->state().invisible);
    EXPECT_FALSE(notices[0]->state().focusable);
}
