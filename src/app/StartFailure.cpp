// SPDX-License-Identifier: MIT
#include "StartFailure.h"

namespace qv {

String StartFailureLine(const StartFailure& failure) {
    if (failure.Platform == "xcb" && failure.Display.empty())
        return "cannot open a display: DISPLAY is not set (start it in a desktop session, or with "
               "-platform offscreen)";
    String line = failure.Platform == "xcb"
                      ? "cannot open the display \"" + failure.Display + "\""
                      : "cannot start on the platform \"" + failure.Platform + "\"";
    if (!failure.Reason.empty())
        line += ": " + failure.Reason;
    if (!failure.PlatformsHere.empty())
        line += " (the platforms here: " + failure.PlatformsHere + ")";
    return line;
}

} // namespace qv
