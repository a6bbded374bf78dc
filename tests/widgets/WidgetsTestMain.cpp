// SPDX-License-Identifier: MIT
// The Qt face needs no class-library application: one QApplication per test
// binary, as a Qt program makes it, on whatever platform the environment names
// (the tests set offscreen).

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
