// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <algorithm>
#include <array>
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
    "\n"
    "Every option of Qt programs works too, for example:\n"
    "  -platform NAME     the Qt platform to show the window on (xcb, wayland, offscreen)\n"
    "  -display NAME      the X display to use\n"
    "  -style NAME        the Qt widget style\n"
    "  -reverse           lay the window out from right to left\n"
    "  -session ID        the session a session manager restores\n";

// Qt's options on Linux, every one, so that the line is judged before the
// display is opened. Those that take the next word as their value: some are
// only taken on one platform (the X11 ones on xcb); elsewhere Qt leaves them,
// with their value, and ignores them, as in any Qt program.
constexpr std::array QtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet",
    // X11
    "display", "geometry", "title", "icon", "name", "visual"};

// Qt's options that stand alone, and those written as -option=value.
constexpr std::array QtFlags = {"reverse", "widgetcount", "testability", "nograb", "dograb"};
constexpr std::array QtOptionsWithEquals = {"style=", "stylesheet=", "qmljsdebugger="};

// Qt reads "--option" as "-option"; the name without its dashes, or empty for
// a word that is no option.
std::string_view QtOptionName(std::string_view word) {
    if (word.size() < 2 || word[0] != '-')
        return {};
    word.remove_prefix(word[1] == '-' ? 2 : 1);
    return word;
}

template <class Table> bool InTable(const Table& table, std::string_view name) {
    return std::find(table.begin(), table.end(), name) != table.end();
}

bool IsQtOptionWithValue(std::string_view word) {
    return InTable(QtOptionsWithValue, QtOptionName(word));
}

bool IsQtFlag(std::string_view word) {
    const std::string_view name = QtOptionName(word);
    if (InTable(QtFlags, name))
        return true;
    return std::any_of(QtOptionsWithEquals.begin(), QtOptionsWithEquals.end(),
                       [&](std::string_view prefix) { return name.starts_with(prefix); });
}

CommandLine Refuse(const String& complaint) {
    return {CommandLine::Request::Refuse,
            "qvdemo: " + complaint + "\nTry 'qvdemo --help' for more information.\n", 2};
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help")
            return {CommandLine::Request::ShowHelp, String(Usage), 0};
        if (argument == "--version")
            return {CommandLine::Request::ShowVersion, "qvdemo " QV_VERSION "\n", 0};
        if (IsQtOptionWithValue(argument)) {
            if (i + 1 >= argc)
                return Refuse("option '" + String(argument) + "' needs a value");
            ++i;
            continue;
        }
        if (IsQtFlag(argument))
            continue;
        if (!argument.empty() && argument[0] == '-')
            return Refuse("unknown option '" + String(argument) + "'");
        return Refuse("unexpected argument '" + String(argument) + "'");
    }
    return {};
}
