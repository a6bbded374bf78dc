#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real qvdemo on a virtual X display and works it with real input
# events: mouse clicks on the buttons, a close request through the frame.
# Usage: qvdemo_e2e.sh QVDEMO CLOSE-WINDOW FIXTURES ROOT
set -euo pipefail
QVDEMO="$1"; CLOSE_WINDOW="$2"; FIXTURES="$3"; QV_ROOT="$4"
source "$QV_ROOT/tests/e2e/session.sh"

# Button centres in client coordinates.
ADD="301 32"; LOAD="277 170"; SAVE="277 202"; EXIT="302 291"

# The command line: help and version print and end; a wrong line is refused
# with status 2; no display is one clear line and a failure, not an abort.
check "--help prints the usage and exits 0" bash -c '"$0" --help | grep -q "^Usage: qvdemo"' "$QVDEMO"
check "--version prints the version and exits 0" bash -c '"$0" --version | grep -Eq "^qvdemo [0-9]+\.[0-9]+\.[0-9]+$"' "$QVDEMO"
refused() { # refused ARGUMENT...: exit status 2 and the complaint on stderr only
    local out err status=0
    out=$("$QVDEMO" "$@" 2>"$errors") || status=$?
    err=$(cat "$errors")
    [ "$status" = 2 ] && [ -z "$out" ] && [[ "$err" == "qvdemo: "*"Try 'qvdemo --help'"* ]]
}
check "an unknown option is refused with status 2" refused --frobnicate
check "an argument is refused with status 2" refused test.dat
check "a Qt option without its value is refused with status 2" refused -platform
refused_without_display() ( unset DISPLAY WAYLAND_DISPLAY; refused "$@" )
check "a wrong option is refused with status 2 with no display too" refused_without_display --bogus
cannot_open() { # cannot_open DISPLAY LINE [ARGUMENT...]: status 1 and LINE alone on stderr
    local display="$1" line="$2" status=0; shift 2
    if [ -z "$display" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY "$QVDEMO" "$@" 2>"$errors" || status=$?
    else
        env -u WAYLAND_DISPLAY DISPLAY="$display" "$QVDEMO" "$@" 2>"$errors" || status=$?
    fi
    [ "$status" = 1 ] && [ "$(cat "$errors")" = "$line" ]
}
check "no display: one clear line and status 1" cannot_open "" \
    "qvdemo: cannot open a display: DISPLAY is not set (start it in a desktop session, or with -platform offscreen)"
check "a display that cannot be reached: one clear line and status 1" cannot_open :4242 \
    'qvdemo: cannot open the display ":4242": could not connect to display :4242'
check "a -display option that cannot be reached is the one named" cannot_open "" \
    'qvdemo: cannot open the display ":4243": could not connect to display :4243' -display :4243
# A platform that fails is named, with Qt's reason, not taken for the X display.
cannot_start() { # cannot_start LINE-START [ARGUMENT...]: status 1 and one line starting so
    local start="$1" status=0; shift
    env -u WAYLAND_DISPLAY "$@" 2>"$errors" || status=$?
    [ "$status" = 1 ] && [ "$(wc -l <"$errors")" = 1 ] && [[ "$(cat "$errors")" == "$start"* ]]
}
check "a platform that does not exist is named, with Qt's reason and the platforms there are" \
    cannot_start 'qvdemo: cannot start on the platform "nonsense": Could not find the Qt platform plugin "nonsense" in "" (the platforms here: ' \
    "$QVDEMO" -platform nonsense
check "Wayland without a compositor is named, with Qt's reason" \
    cannot_start 'qvdemo: cannot start on the platform "wayland": Failed to create wl_display' \
    env QT_QPA_PLATFORM=wayland "$QVDEMO"

# The options Qt takes work as in any Qt program: a session manager's, the
# window's geometry, a style sheet, right to left.
printf 'QPushButton { font-weight: bold; }\n' > style.qss
start unlimited -session 1a2b3c -reverse -stylesheet style.qss -qwindowgeometry 378x308+10+10 \
    -geometry 378x308+20+20 -widgetcount
qv_click "$window" 76 291 # right to left, Exit stands mirrored, at the left
finish
check "Qt's own options start the window and Exit gives 0" test "$code" = 0
rm -f style.qss

# Add strings, save, Exit.
start
icons=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o "Icon ([0-9]* x [0-9]*)" | tr '\n' ' ')
check "the window shows the program's icon at 32 and 48 pixels" \
    test "$icons" = "Icon (32 x 32) Icon (48 x 48) "
qv_click "$window" $ADD
qv_click "$window" $SAVE
qv_click "$window" $EXIT
finish
check "Exit ends the program with code 0" test "$code" = 0
check "test2.dat holds the seven records byte for byte" cmp -s test2.dat "$FIXTURES/samples_test2.dat"

# Load test.dat with mixed line breaks, save it back, close through the frame.
rm -f test2.dat
cp "$FIXTURES/e2e_test.dat" test.dat
start
qv_click "$window" $LOAD
qv_click "$window" $SAVE
"$CLOSE_WINDOW" "$window"
finish
check "closing through the frame ends the program with code 0" test "$code" = 0
check "the loaded records are saved with CR LF" cmp -s test2.dat "$FIXTURES/e2e_test2.dat"

# Nothing is saved at the end.
rm -f test2.dat
start
qv_click "$window" $ADD
"$CLOSE_WINDOW" "$window"
finish
check "closing without saving exits with code 0" test "$code" = 0
check "nothing is saved at the end" test ! -e test2.dat

# The keyboard alone: Ctrl+I adds the strings, Ctrl+S saves, Ctrl+Q ends.
start
press ctrl+i
press ctrl+s
press ctrl+q
finish
check "Ctrl+Q ends the program with code 0" test "$code" = 0
check "Ctrl+I then Ctrl+S saved the seven records" cmp -s test2.dat "$FIXTURES/samples_test2.dat"
rm -f test2.dat

# A save over a file-size limit: the error box says so, the old file stays, and
# the program goes on (the limit's signal does not end it).
printf 'old\r\n' > test2.dat
start 0
qv_click "$window" $ADD
qv_click "$window" $SAVE
box=$(qv_wait_window "Qvdemo" || true)
check "a save over a file-size limit shows the error box" test -n "$box"
# Presses Return on the error box until it has gone (a busy machine may take a
# moment to give it the focus).
close_box() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name "^Qvdemo\$" >/dev/null 2>&1 || return 0
        xdotool windowfocus "$box" 2>/dev/null || true
        xdotool key --window "$box" Return 2>/dev/null || true
        sleep 0.2
    done
    return 1
}
check "the error box closes with its OK key" close_box
check "the program still runs" kill -0 "$pid"
check "the old test2.dat stays as it was" test "$(cat test2.dat)" = "$(printf 'old\r\n')"
check "no temporary file is left" test "$(ls -A)" = "test.dat
test2.dat"
qv_click "$window" $EXIT
finish
check "Exit after the failed save ends the program with code 0" test "$code" = 0

checks_result
