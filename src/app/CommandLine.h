// SPDX-License-Identifier: MIT
#pragma once

#include "SysUtils.h"

// What qvdemo's command line asks for. Besides its own options the program
// takes the few Qt options a user may need (-platform, -display, -style), which
// it leaves in place for the Qt application to read.
struct TCommandLine {
    enum class TAction { Run, ShowHelp, ShowVersion, Refuse };
    TAction Action = TAction::Run;
    // The help or version text for standard output, or the error for standard error.
    qv::String Text;
    // The exit status when the program does not run: 0, or 2 for a refused line.
    int ExitCode = 0;
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);
