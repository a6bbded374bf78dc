// SPDX-License-Identifier: MIT
#include <qvcombobox/ErrorTrap.h>

#include <qvcombobox/Exception.h>

#include <cstdio>
#include <exception>
#include <new>
#include <utility>

namespace qv {

namespace {

ErrorReporter& Reporter() {
    static ErrorReporter reporter;
    return reporter;
}

constexpr const char* UnknownError = "Unknown error";

// What the user reads of an error. The library's errors, and a program's own
// raised as an Exception, are written for the user; any other's text is
// written for its programmer (the standard library's "vector::_M_range_check:
// __n (which is 3) >= ..."), so it goes to standard error alone.
String MessageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Exception*>(&e))
        return error->Message();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "Out of memory";
    std::fprintf(stderr, "%s: %s\n", UnknownError, e.what());
    return UnknownError;
}

} // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

void Trap(const std::function<void()>& action) {
    String message;
    try {
        action();
        return;
    } catch (const std::exception& e) {
        message = MessageOf(e);
    } catch (...) {
        message = UnknownError;
    }
    if (Reporter())
        Reporter()(message);
    else
        std::fprintf(stderr, "%s\n", ErrorText(message).c_str());
}

String ErrorText(const String& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

} // namespace qv
