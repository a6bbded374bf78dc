// SPDX-License-Identifier: MIT
// One application object per test binary, on whatever platform the environment
// names (the tests set offscreen).

#include <qvcombobox/TApplication.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qv;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    static char name[] = "qvtests";
    static char* qtArgv[] = {name, nullptr};
    TApplication application(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
