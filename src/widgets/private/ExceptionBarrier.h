// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Where the Qt face meets code that is not made to be unwound (Qt's own: a
// model's caller, a signal's emitter, the event loop), an exception goes no
// further: it becomes a warning, or an error string, and the work that met it
// is refused or goes on as it may.

#include "private/InternalExport.h"

#include <QString>

namespace qv {

// The message of the exception being handled, in the class library's words:
// an Exception's Message(), "Unable to insert a line" when memory ran out, the
// what() of any other std::exception, "Unknown error" for anything else; ""
// when not even that can be had.
QV_INTERNAL_EXPORT QString HandledErrorMessage() noexcept;
// Tells Qt's message handler that `what` failed, and why: the exception being
// handled.
QV_INTERNAL_EXPORT void WarnHandledError(const char* what) noexcept;

// Runs `work`; what it raises is told as a warning (WarnHandledError) and goes
// no further.
template <class Work> void Contain(const char* what, Work&& work) noexcept {
    try {
        work();
    } catch (...) {
        WarnHandledError(what);
    }
}

// What `work` gives, or `refused` when it raises, which is told as a warning.
template <class Result, class Work>
Result Refusing(const char* what, Result refused, Work&& work) noexcept {
    Contain(what, [&] { refused = work(); });
    return refused;
}

} // namespace qv
