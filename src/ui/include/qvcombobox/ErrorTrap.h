// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/SysUtils.h>

#include <functional>

namespace qv {

/// The error trap around every event handler: an error that leaves a handler
/// goes to the reporter the application installs (its error box) and no
/// further. With no reporter it is written to standard error.
using ErrorReporter = std::function<void(const String& message)>;

/// Installs `reporter` and returns the one it replaces.
QV_EXPORT ErrorReporter SetErrorReporter(ErrorReporter reporter);

/// Runs `action`; an exception that leaves it is reported, then forgotten. The
/// report is the Message() of an Exception, "Out of memory" for std::bad_alloc
/// and "Unknown error" for any other, whose what() goes to standard error.
QV_EXPORT void Trap(const std::function<void()>& action);

/// The message as the error box shows it: a "." is appended when the last
/// character is above "." in the character set.
QV_EXPORT String ErrorText(const String& message);

} // namespace qv
