// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <string_view>

using namespace qv;

namespace {

constexpr std::string_view Usage =
    "Usage: qvdemo [OPTION]...\n"
    "Shows the TQVComboBox demonstration window: a combo box whose entries each\n"
    "carry a value. \"Load\" reads test.dat and \"Save\" writes test2.dat, both in\n"
    "the current folder.\n"
    "\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "  -platform NAME     the Qt platform to show the window on (xcb, wayland, offscreen)\n"
    "  -display NAME      the X display to use\n"
    "  -style NAME        the Qt widget style\n";

bool IsQtOptionWithValue(std::string_view option) {
    return option == "-platform" || option == "-display" || option == "-style";
}

TCommandLine Refuse(const String& complaint) {
    return {TCommandLine::TAction::Refuse,
            "qvdemo: " + complaint + "\nTry 'qvdemo --help' for more information.\n", 2};
}

} // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help")
            return {TCommandLine::TAction::ShowHelp, String(Usage), 0};
        if (argument == "--version")
            return {TCommandLine::TAction::ShowVersion, "qvdemo " QV_VERSION "\n", 0};
        if (IsQtOptionWithValue(argument)) {
            if (i + 1 >= argc)
                return Refuse("option '" + String(argument) + "' needs a value");
            ++i;
            continue;
        }
        if (!argument.empty() && argument[0] == '-')
            return Refuse("unknown option '" + String(argument) + "'");
        return Refuse("unexpected argument '" + String(argument) + "'");
    }
    return {};
}
