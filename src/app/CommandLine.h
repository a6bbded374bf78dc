// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/SysUtils.h>

// What qvdemo's command line asks for. The program has options of its own
// (--help, --version); every other option is Qt's, as in any Qt program. The
// line is read before the Qt application exists, so that help, version and a
// wrong option need no display.
struct CommandLine {
    enum class Request { Run, ShowHelp, ShowVersion, Refuse };
    Request Action = Request::Run;
    // The help or version text for standard output, or the error for standard error.
    qv::String Text;
    // The exit status when the program does not run: 0, or 2 for a refused line.
    int ExitCode = 0;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
