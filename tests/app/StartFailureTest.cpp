// SPDX-License-Identifier: MIT
#include "StartFailure.h"

#include <gtest/gtest.h>

using namespace qv;

// Feeds StartFailureLine one table of failures and compares the whole line it builds with the
// expected text. The rows pair up neighbouring cases, so that a change to the choice of wording
// shows in the row it breaks.
TEST(StartFailure, TheLineSaysWhatFailedAndWhy) {
    struct Row {
        const char* Name;
        // By position: the platform asked for, the display, the reason given, and the platforms
        // that are available.
        StartFailure Failure;
        const char* Line;
    };
    // With "xcb" or no platform named, a set display gives the display wording. The list
    // "wayland;xcb" gives the platform wording, although its reason also mentions the display. An
    // empty reason drops the colon, and an empty last field drops the bracket.
    const Row rows[] = {
        {"no display set",
         {"xcb", "", "could not connect to display ", ""},
         "cannot open a display: DISPLAY is not set (start it in a desktop session, or with "
         "-platform offscreen)"},
        {"a display that refuses",
         {"xcb", ":4242", "could not connect to display :4242", ""},
         "cannot open the display \":4242\": could not connect to display :4242"},
        {"a display that refuses, where Qt chose the platform",
         {"", ":4242", "could not connect to display :4242", ""},
         "cannot open the display \":4242\": could not connect to display :4242"},
        {"a list of platforms asked for",
         {"wayland;xcb", ":4242", "Failed to create wl_display; could not connect to display :4242",
          ""},
         "cannot start on the platform \"wayland;xcb\": Failed to create wl_display; could not "
         "connect to display :4242"},
        {"a missing platform",
         {"nonsense", "", "Could not find the Qt platform plugin \"nonsense\" in \"\"",
          "offscreen, xcb"},
         "cannot start on the platform \"nonsense\": Could not find the Qt platform plugin "
         "\"nonsense\" in \"\" (the platforms here: offscreen, xcb)"},
        {"a platform that fails without a word",
         {"wayland", "", "", ""},
         "cannot start on the platform \"wayland\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(StartFailureLine(row.Failure), row.Line);
    }
}
