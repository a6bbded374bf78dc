// SPDX-License-Identifier: MIT
// Makes the application where Qt cannot start (QT_QPA_PLATFORM names a
// platform that is not there). With "handler" the program's start-failure
// handler prints what it heard and ends the program with 3; with "none" the
// class library leaves the end to Qt, which aborts as in any Qt program.

#include <qvcombobox/TApplication.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace qv;

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "handler") == 0)
        TApplication::SetStartFailureHandler([](const StartFailure& failure) {
            std::printf("platform=%s\ndisplay=%s\nreason=%s\nhere=%s\n", failure.Platform.c_str(),
                        failure.Display.c_str(), failure.Reason.c_str(),
                        failure.PlatformsHere.c_str());
            std::fflush(nullptr);
            _exit(3);
        });
    TApplication application(argc, argv);
    std::puts("started"); // never: there is no such platform
    return 0;
}
