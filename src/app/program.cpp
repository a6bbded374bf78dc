// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "StartFailure.h"
#include "main.h"
#include <qvcombobox/TApplication.h>

#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace qv;

namespace {

// The exit status when the line asks for something other than the window.
std::optional<int> Answer(const CommandLine& command) {
    if (command.Action == CommandLine::Request::Run)
        return std::nullopt;
    std::fputs(command.Text.c_str(),
               command.Action == CommandLine::Request::Refuse ? stderr : stdout);
    return command.ExitCode;
}

// No window system: one line that says why, and a plain failure. Qt is half
// made, so the program ends at once.
void NoWindowSystem(const StartFailure& failure) {
    std::fprintf(stderr, "qvdemo: %s\n", StartFailureLine(failure).c_str());
    std::fflush(nullptr);
    _exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = Answer(ParseCommandLine(argc, argv)))
        return *status;
    TApplication::SetStartFailureHandler(NoWindowSystem);
    TApplication application(argc, argv); // Qt takes its options out of argv
    Application->SetIcon({":/qvdemo/qvdemo-32.png", ":/qvdemo/qvdemo-48.png"});
    Application->Initialize();
    Application->CreateForm(fmMain);
    Application->Run();
    return 0;
}
