// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace qv;

namespace {

struct Case {
    const char* Name;
    std::vector<const char*> Arguments; // after the program name
    CommandLine::Request Action;
    int ExitCode;
    const char* TextStart;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ActionExitCodeAndText) {
    const Case& c = GetParam();
    std::vector<const char*> argv = {"/usr/bin/qvdemo"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.Action, c.Action);
    EXPECT_EQ(line.ExitCode, c.ExitCode);
    EXPECT_EQ(line.Text.substr(0, std::string(c.TextStart).size()), c.TextStart) << line.Text;
}

using A = CommandLine::Request;
// One case a line, or two where its words are many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        Case{"Empty", {}, A::Run, 0, ""},
        Case{"QtOptionsLeftByQt",
             {"-platform", "offscreen", "-style", "Fusion", "-display", ":1"}, A::Run, 0, ""},
        // Options Qt takes on some platforms only stay behind elsewhere, and do nothing.
        Case{"QtOptionsOfOtherPlatforms",
             {"-geometry", "300x500+0+0", "-title", "t", "-name", "n", "-visual", "v", "-icon", "i"},
             A::Run, 0, ""},
        Case{"QtFlagsAndEqualsForms",
             {"-reverse", "--session", "1a2b", "-style=Fusion", "-stylesheet=a.qss", "-widgetcount"},
             A::Run, 0, ""},
        Case{"Help", {"--help"}, A::ShowHelp, 0, "Usage: qvdemo [OPTION]...\n"},
        Case{"ShortHelp", {"-h"}, A::ShowHelp, 0, "Usage: qvdemo"},
        Case{"VersionAfterQtOption", {"-platform", "offscreen", "--version"}, A::ShowVersion, 0,
             "qvdemo " QV_VERSION "\n"},
        Case{"HelpAfterSessionValue", {"-session", "1a2b", "--help"}, A::ShowHelp, 0,
             "Usage:"},
        // The first word that decides wins, as in most programs.
        Case{"HelpBeforeUnknown", {"--help", "--bogus"}, A::ShowHelp, 0, "Usage:"},
        // Every option of Qt's is known, so a word that is none is refused at once.
        Case{"UnknownBeforeHelp", {"--bogus", "--help"}, A::Refuse, 2,
             "qvdemo: unknown option '--bogus'\n"},
        Case{"UnknownShort", {"-x"}, A::Refuse, 2,
             "qvdemo: unknown option '-x'\nTry 'qvdemo --help'"},
        Case{"QtLeavesSync", {"-sync"}, A::Refuse, 2, "qvdemo: unknown option '-sync'"},
        Case{"Dash", {"-"}, A::Refuse, 2, "qvdemo: unknown option '-'"},
        Case{"FileName", {"test.dat"}, A::Refuse, 2, "qvdemo: unexpected argument 'test.dat'"},
        Case{"EmptyWord", {""}, A::Refuse, 2, "qvdemo: unexpected argument ''"},
        Case{"MissingValue", {"-style"}, A::Refuse, 2,
             "qvdemo: option '-style' needs a value"},
        Case{"MissingSessionValue", {"-reverse", "-session"}, A::Refuse, 2,
             "qvdemo: option '-session' needs a value"},
        // A value that looks like an option is still the value.
        Case{"ValueLikeHelp", {"-style", "--help"}, A::Run, 0, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });
// clang-format on

} // namespace
