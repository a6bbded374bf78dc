# SPDX-License-Identifier: MIT
# Named checks for the shell tests: each prints ok or FAILED and is counted.
# Sourced by the end-to-end and package tests; end with checks_result.

QV_CHECK_PASSES=0
QV_CHECK_FAILURES=0

check() { # check NAME CONDITION...
    local name="$1"; shift
    if "$@"; then QV_CHECK_PASSES=$((QV_CHECK_PASSES + 1)); echo "ok: $name"
    else QV_CHECK_FAILURES=$((QV_CHECK_FAILURES + 1)); echo "FAILED: $name"; fi
}

checks_result() { # prints the counts; fails when any check failed
    echo "$QV_CHECK_PASSES passed, $QV_CHECK_FAILURES failed"
    [ "$QV_CHECK_FAILURES" -eq 0 ]
}
