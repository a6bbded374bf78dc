// SPDX-License-Identifier: MIT
#pragma once

// What an end-to-end program checks: each check printed as "ok: ..." or
// "FAILED: ...", and the count of those that failed, for its exit code.

#include <cstdio>

namespace checks {

inline int& Failures() {
    static int failures = 0;
    return failures;
}

inline void Expect(bool holds, const char* what) {
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    Failures() += holds ? 0 : 1;
}

// The program's exit code: 0 when every check held.
inline int ExitCode() {
    return Failures() == 0 ? 0 : 1;
}

} // namespace checks
