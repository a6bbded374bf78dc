// SPDX-License-Identifier: MIT
#pragma once

// Checks that an action raises one of the library's errors with an exact message.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>

// Whether `action` raises E with exactly `message`; what it did instead when not.
// For code that reports by a value, such as a child process's exit status.
template <class E, class Action>
::testing::AssertionResult Raises(Action&& action, const std::string& message) {
    try {
        std::forward<Action>(action)();
    } catch (const E& e) {
        if (e.Message() == message)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised \"" << e.Message() << "\"";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "raised another error: " << e.what();
    }
    return ::testing::AssertionFailure() << "raised nothing";
}

// Runs `action` and expects it to raise E with exactly `message`; a failure is
// reported at the caller's line.
template <class E, class Action>
void ExpectRaises(Action&& action, const std::string& message, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
    const ::testing::AssertionResult result = Raises<E>(std::forward<Action>(action), message);
    if (!result)
        ADD_FAILURE_AT(file, line)
            << "expected the error \"" << message << "\"; " << result.message();
}
