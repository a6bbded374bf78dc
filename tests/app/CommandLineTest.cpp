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
    TQtOptions QtOptions;
    TCommandLine::TAction Action;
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
    const TCommandLine line =
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), c.QtOptions);
    EXPECT_EQ(line.Action, c.Action);
    EXPECT_EQ(line.ExitCode, c.ExitCode);
    EXPECT_EQ(line.Text.substr(0, std::string(c.TextStart).size()), c.TextStart) << line.Text;
}

using A = TCommandLine::TAction;
constexpr TQtOptions Before = TQtOptions::NotYetTaken;
constexpr TQtOptions After = TQtOptions::Taken;
// One case a line, or two where its words are many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        Case{"Empty", {}, After, A::Run, 0, ""},
        Case{"QtOptionsLeftByQt",
             {"-platform", "offscreen", "-style", "Fusion", "-display", ":1"}, After, A::Run, 0, ""},
        // Options Qt takes on some platforms only stay behind elsewhere, and do nothing.
        Case{"QtOptionsOfOtherPlatforms",
             {"-geometry", "300x500+0+0", "-title", "t", "-name", "n", "-visual", "v", "-icon", "i"},
             After, A::Run, 0, ""},
        Case{"QtFlagsAndEqualsForms",
             {"-reverse", "--session", "1a2b", "-style=Fusion", "-stylesheet=a.qss", "-widgetcount"},
             After, A::Run, 0, ""},
        Case{"Help", {"--help"}, Before, A::ShowHelp, 0, "Usage: qvdemo [OPTION]...\n"},
        Case{"ShortHelp", {"-h"}, Before, A::ShowHelp, 0, "Usage: qvdemo"},
        Case{"VersionAfterQtOption", {"-platform", "offscreen", "--version"}, Before,
             A::ShowVersion, 0, "qvdemo " QV_VERSION "\n"},
        Case{"HelpAfterSessionValue", {"-session", "1a2b", "--help"}, Before, A::ShowHelp, 0,
             "Usage:"},
        // The first word that decides wins, as in most programs.
        Case{"HelpBeforeUnknown", {"--help", "--bogus"}, Before, A::ShowHelp, 0, "Usage:"},
        // Before Qt, a word the program does not know may be Qt's: Qt decides.
        Case{"UnknownLeftForQt", {"--bogus", "--help"}, Before, A::Run, 0, ""},
        Case{"UnknownLeftByQt", {"--bogus", "--help"}, After, A::Refuse, 2,
             "qvdemo: unknown option '--bogus'\n"},
        Case{"UnknownShort", {"-x"}, After, A::Refuse, 2,
             "qvdemo: unknown option '-x'\nTry 'qvdemo --help'"},
        Case{"QtLeavesSync", {"-sync"}, After, A::Refuse, 2, "qvdemo: unknown option '-sync'"},
        Case{"Dash", {"-"}, After, A::Refuse, 2, "qvdemo: unknown option '-'"},
        Case{"FileName", {"test.dat"}, After, A::Refuse, 2, "qvdemo: unexpected argument 'test.dat'"},
        Case{"EmptyWord", {""}, After, A::Refuse, 2, "qvdemo: unexpected argument ''"},
        Case{"MissingValue", {"-style"}, Before, A::Refuse, 2,
             "qvdemo: option '-style' needs a value"},
        Case{"MissingSessionValue", {"-reverse", "-session"}, Before, A::Refuse, 2,
             "qvdemo: option '-session' needs a value"},
        // A value that looks like an option is still the value.
        Case{"ValueLikeHelp", {"-style", "--help"}, Before, A::Run, 0, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });
// clang-format on

} // namespace
