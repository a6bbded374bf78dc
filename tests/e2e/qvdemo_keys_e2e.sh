#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Types the real qvdemo's shortcut keys quickly, from outside through XTEST, on a
# virtual X display: every press presses its button once, in the order typed,
# also while earlier work runs, and a close right after a press comes after
# its work, also when it comes while work runs.
# Usage: qvdemo_keys_e2e.sh QVDEMO CLOSE-WINDOW FIXTURES ROOT
set -euo pipefail
QVDEMO="$1"; CLOSE_WINDOW="$2"; FIXTURES="$3"; QV_ROOT="$4"
source "$QV_ROOT/tests/e2e/session.sh"
SAMPLES="$FIXTURES/samples_test2.dat"
lines() { # lines FILE: how many lines it holds, for the checks' names
    echo "$1: $(wc -l 2>/dev/null <"$1" || echo no) lines"
}

# Two quick presses of Ctrl+I add the samples twice, and Ctrl+S saves all 14.
cat "$SAMPLES" "$SAMPLES" > samples_twice.dat
start
type_keys ctrl+i ctrl+i ctrl+s ctrl+q
finish
check "quick keys: Ctrl+Q, typed after the others, ends the program with code 0" test "$code" = 0
check "quick keys: Ctrl+I Ctrl+I Ctrl+S saved the fourteen records ($(lines test2.dat))" \
    cmp -s test2.dat samples_twice.dat

# Ctrl+S and at once a close through the frame: the save is done before the end.
saved_before_close() {
    rm -f test2.dat
    start
    type_keys ctrl+i ctrl+s
    "$CLOSE_WINDOW" "$window"
    finish
    [ "$code" = 0 ] && cmp -s test2.dat "$SAMPLES"
}
for run in $(seq 1 10); do
    check "a close right after Ctrl+S ends the program after the save ($run of 10)" saved_before_close
done

# Keys typed while a million records load: Ctrl+O, then at once Ctrl+I twice,
# Ctrl+T, Ctrl+S and Ctrl+Q, each done in turn once the one before is. The
# records' entries all start with a capital letter and differ in their first
# letter or in digits, so byte order is the sort's order too.
awk 'BEGIN { for (i = 0; i < 1000000; i++) { k = (i * 7919) % 1000000
    printf "R%07d;%d\r\n", k, k } }' > test.dat
LC_ALL=C sort "$SAMPLES" "$SAMPLES" test.dat > sorted.dat
rm -f test2.dat
start
type_keys ctrl+o ctrl+i ctrl+i ctrl+t ctrl+s ctrl+q
finish 120
check "keys typed during a load: Ctrl+Q ends the program with code 0" test "$code" = 0
check "keys typed during a load: the million records and the samples twice were sorted and saved ($(lines test2.dat))" \
    cmp -s test2.dat sorted.dat

# Keys typed while the million records load, and at once a close through the
# frame: the sort and the save are done before the end.
LC_ALL=C sort test.dat > sorted.dat
rm -f test2.dat
start
type_keys ctrl+o ctrl+t ctrl+s
"$CLOSE_WINDOW" "$window"
finish 120
check "a close during a load: the program ends with code 0" test "$code" = 0
check "a close during a load: the records were sorted and saved first ($(lines test2.dat))" \
    cmp -s test2.dat sorted.dat

checks_result
