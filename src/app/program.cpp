// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "TApplication.h"
#include "main.h"

#include <cstdio>
#include <optional>

using namespace qv;

namespace {

// The exit status when the line asks for something other than the window.
std::optional<int> Answer(const TCommandLine& command) {
    if (command.Action == TCommandLine::TAction::Run)
        return std::nullopt;
    std::fputs(command.Text.c_str(),
               command.Action == TCommandLine::TAction::Refuse ? stderr : stdout);
    return command.ExitCode;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = Answer(ParseCommandLine(argc, argv, TQtOptions::NotYetTaken)))
        return *status;
    TApplication application(argc, argv); // Qt takes its options out of argv
    if (const auto status = Answer(ParseCommandLine(argc, argv, TQtOptions::Taken)))
        return *status;
    Application->SetIcon({":/qvdemo/qvdemo-32.png", ":/qvdemo/qvdemo-48.png"});
    Application->Initialize();
    Application->CreateForm(fmMain);
    Application->Run();
    return 0;
}
