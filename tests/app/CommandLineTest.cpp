// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qv;

namespace {

struct Case {
    std::vector<const char*> Arguments; // after the program name
    TCommandLine::TAction Action;
    int ExitCode;
    const char* TextStart;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ActionExitCodeAndText) {
    const Case& c = GetParam();
    std::vector<const char*> argv = {"/usr/bin/qvdemo"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    const TCommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.Action, c.Action);
    EXPECT_EQ(line.ExitCode, c.ExitCode);
    EXPECT_EQ(line.Text.substr(0, std::string(c.TextStart).size()), c.TextStart) << line.Text;
}

using A = TCommandLine::TAction;
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        Case{{}, A::Run, 0, ""},
        Case{{"-platform", "offscreen", "-style", "Fusion", "-display", ":1"}, A::Run, 0, ""},
        Case{{"--help"}, A::ShowHelp, 0, "Usage: qvdemo [OPTION]...\n"},
        Case{{"-h"}, A::ShowHelp, 0, "Usage: qvdemo"},
        Case{{"-platform", "offscreen", "--version"}, A::ShowVersion, 0, "qvdemo " QV_VERSION "\n"},
        // The first word that decides wins, as in most programs.
        Case{{"--help", "--bogus"}, A::ShowHelp, 0, "Usage:"},
        Case{{"--bogus", "--help"}, A::Refuse, 2, "qvdemo: unknown option '--bogus'\n"},
        Case{{"-x"}, A::Refuse, 2, "qvdemo: unknown option '-x'\nTry 'qvdemo --help'"},
        Case{{"-"}, A::Refuse, 2, "qvdemo: unknown option '-'"},
        Case{{"test.dat"}, A::Refuse, 2, "qvdemo: unexpected argument 'test.dat'"},
        Case{{""}, A::Refuse, 2, "qvdemo: unexpected argument ''"},
        Case{{"-style"}, A::Refuse, 2, "qvdemo: option '-style' needs a value"},
        // A value that looks like an option is still the value.
        Case{{"-style", "--help"}, A::Run, 0, ""}));

} // namespace
