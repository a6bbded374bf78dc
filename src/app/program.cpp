// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "TApplication.h"
#include "main.h"

#include <cstdio>

using namespace qv;

int main(int argc, char** argv) {
    const TCommandLine command = ParseCommandLine(argc, argv);
    if (command.Action != TCommandLine::TAction::Run) {
        std::fputs(command.Text.c_str(),
                   command.Action == TCommandLine::TAction::Refuse ? stderr : stdout);
        return command.ExitCode;
    }
    TApplication application(argc, argv);
    Application->SetIcon({":/qvdemo/qvdemo-32.png", ":/qvdemo/qvdemo-48.png"});
    Application->Initialize();
    Application->CreateForm(fmMain);
    Application->Run();
    return 0;
}
