// SPDX-License-Identifier: MIT
#include "ErrorTrap.h"

#include <gtest/gtest.h>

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
