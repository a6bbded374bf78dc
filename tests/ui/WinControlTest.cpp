// SPDX-License-Identifier: MIT
#include "ErrorBoxWatcher.h"
#include "ExpectRaises.h"
#include <qvcombobox/ErrorTrap.h>
#include <qvcombobox/Exception.h>
#include <qvcombobox/TForm.h>
#include <qvcombobox/TPanel.h>

#include <gtest/gtest.h>

#include <climits>

using namespace qv;

namespace {
// A form holding three panels, each owned by it and placed on it.
class WinControlTest : public ::testing::Test {
protected:
    WinControlTest() {
        for (int i = 0; i < 3; ++i)
            (new TPanel(&form))->SetParent(&form);
    }
    TForm form{nullptr};
};
} // namespace

// A program that asks a container for a child past the ends meets the library's
// own error, as an indexed string list raises it.
TEST_F(WinControlTest, AChildOutsideTheControlsRaisesAListIndexError) {
    ASSERT_EQ(form.ControlCount(), 3);
    EXPECT_EQ(form.Controls(2), form.Components(2));
    const struct {
        int index;
        const char* message;
    } cases[] = {
        {-1, "List index out of bounds (-1)"},
        {3, "List index out of bounds (3)"},
        {INT_MAX, "List index out of bounds (2147483647)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ExpectRaises<EStringListError>([&] { form.Controls(c.index); }, c.message);
        ExpectRaises<EStringListError>([&] { form.Components(c.index); }, c.message);
    }
}

TEST_F(WinControlTest, TheErrorBoxShowsTheIndexInTheLibrarysWords) {
    ErrorBoxWatcher watcher;
    Trap([&] { form.Controls(3); });
    Trap([&] { form.Components(3); });
    ASSERT_EQ(watcher.Boxes().size(), 2u);
    for (const ErrorBoxWatcher::Box& box : watcher.Boxes())
        EXPECT_EQ(box.text, "List index out of bounds (3)");
}
