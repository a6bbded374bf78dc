// SPDX-License-Identifier: MIT
#include <qvcombobox/TApplication.h>

#include <gtest/gtest.h>

using namespace qv;

// Expects a title made from the path's last part, cut at its first dot, lower-cased after its
// first letter.
TEST(Application, TheTitleIsTheProgramName) {
    EXPECT_EQ(Application->Title(), "ui_tests");
    EXPECT_EQ(TApplication::TitleFromPath("/usr/bin/QVDemo.Tool.exe"), "Qvdemo");
    EXPECT_EQ(TApplication::TitleFromPath("/opt/x/qvdemo"), "qvdemo");
    EXPECT_EQ(TApplication::TitleFromPath("A"), "A");
}
