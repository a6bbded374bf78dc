// SPDX-License-Identifier: MIT
#include "StartFailure.h"

namespace qv {

String StartFailureLine(const StartFailure& failure) {
    // An empty platform name is treated as xcb; on any other platform Display is never looked at.
    const bool x11 = failure.Platform.empty() || failure.Platform == "xcb";
    // This return leaves out Reason and PlatformsHere; past it, an X11 failure always has a
    // display name to quote.
    if (x11 && failure.Display.empty())
        return "cannot open a display: DISPLAY is not set (start it in a desktop session, or with "
               "-platform offscreen)";
    String line = x11 ? "cannot open the display \"" + failure.Display + "\""
                      : "cannot start on the platform \"" + failure.Platform + "\"";
    if (!failure.Reason.empty())
        line += ": " + failure.Reason;
    if (!failure.PlatformsHere.empty())
        line += " (the platforms here: " + failure.PlatformsHere + ")";
    return line;
}

} // namespace qv
