// SPDX-License-Identifier: MIT
#include <qvcombobox/ErrorTrap.h>

#include "ErrorBoxWatcher.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

using namespace qv;

TEST(ErrorText, AppendsAFullStopAfterCharactersAboveIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Stream write error", "Stream write error."},
        {"List index out of bounds (3)", "List index out of bounds (3)"},
        {"Done.", "Done."},
        {"dash-", "dash-"},
        {"", ""},
        {"ends in /", "ends in /."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorText(c.message), c.shown);
    }
}

namespace {
// What the error box says, and what goes to standard error, when `action`
// raises inside the trap.
struct Shown {
    std::string box;
    std::string standardError;
};
Shown ShownFor(const std::function<void()>& action) {
    ErrorBoxWatcher watcher;
    ::testing::internal::CaptureStderr();
    Trap(action);
    Shown shown{"", ::testing::internal::GetCapturedStderr()};
    EXPECT_EQ(watcher.Boxes().size(), 1u);
    if (!watcher.Boxes().empty())
        shown.box = watcher.Boxes()[0].text;
    return shown;
}
} // namespace

// The user reads the library's own texts (a program raises its own as an
// Exception); any other error's text is its programmer's, and goes to
// standard error alone.
TEST(Trap, TheErrorBoxShowsTheLibrarysTextsAndNoForeignOne) {
    const struct {
        const char* name;
        std::function<void()> action;
        const char* box;
        const char* written; // to standard error, beside Qt's own messages; null: nothing
    } cases[] = {
        {"library", [] { throw EInvalidOperation("Cannot do that"); }, "Cannot do that.", nullptr},
        {"memory", [] { throw std::bad_alloc(); }, "Out of memory.", nullptr},
        {"standard", [] { (void)std::vector<int>(3).at(3); }, "Unknown error.",
         "Unknown error: vector::_M_range_check"},
        {"program", [] { throw std::runtime_error("socket: refused"); }, "Unknown error.",
         "Unknown error: socket: refused\n"},
        {"not a std::exception", [] { throw 3; }, "Unknown error.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown shown = ShownFor(c.action);
        EXPECT_EQ(shown.box, c.box);
        const size_t written = shown.standardError.find(c.written ? c.written : "error");
        EXPECT_EQ(written != std::string::npos, c.written != nullptr) << shown.standardError;
    }
}
