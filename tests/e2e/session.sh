# SPDX-License-Identifier: MIT
# The real qvdemo on a virtual X display, run in a temporary folder: start it,
# type to it, wait for its end. Sourced by the end-to-end tests with QVDEMO and
# QV_ROOT set; leaves the shell in that folder, with the display and the
# folder removed at exit.
source "$QV_ROOT/tools/xsession.sh"
source "$QV_ROOT/tests/support/checks.sh"
unset QT_QPA_PLATFORM
qv_start_xvfb
work=$(mktemp -d)
errors=$(mktemp)
# A desktop session's own folder, which Qt warns about when it is missing.
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'qv_stop_xvfb; rm -rf "$work" "$errors" "$XDG_RUNTIME_DIR"' EXIT
cd "$work"

start() { # start [FILE-SIZE LIMIT IN BLOCKS [OPTION...]]
    local limit="${1:-unlimited}"; shift || true
    (ulimit -f "$limit"; exec "$QVDEMO" "$@") & pid=$!
    window=$(qv_wait_window "Test QV_ComboBox")
    sleep 1 # mapped is not yet ready for input on a busy machine
}

finish() { # finish [SECONDS]: waits for the program, up to SECONDS (30), and sets its exit code in $code
    code=0
    for _ in $(seq 1 $((${1:-30} * 20))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && kill "$pid"
    wait "$pid" || code=$?
}

focus_window() { # gives the program's window the focus, and a moment to take it
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.2
}

type_keys() { # type_keys KEY...: the keys to the program's window, 1 ms apart
    focus_window
    xdotool key --clearmodifiers --delay 1 "$@"
}

press() { # press KEY: one key, and a moment for what it does to show
    type_keys "$1"
    sleep 0.3
}
