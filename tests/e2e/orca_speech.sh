#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a blind user hears from Orca in the real qvdemo, typing as such a user
# does: Orca runs on the accessibility bus of a D-Bus session of its own, on a
# virtual X display, and orca_speech.py types the keys and reads what Orca
# spoke from its debug log. Speech goes to speech-dispatcher's dummy module,
# which plays nothing. Status 77 (skipped) when Orca cannot run here.
# Usage: orca_speech.sh QVDEMO ROOT (QV_ORCA_LOG_COPY=FILE keeps Orca's log there)
set -euo pipefail
QVDEMO="$1"; QV_ROOT="$2"
command -v orca >/dev/null || { echo "SKIPPED: Orca is not installed"; exit 77; }
if [ -z "${QV_IN_SESSION:-}" ]; then
    QV_IN_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$QV_ROOT/tools/xsession.sh"
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
XDG_RUNTIME_DIR=$(mktemp -d); export XDG_RUNTIME_DIR
# Orca's and speech-dispatcher's settings, apart from the user's own.
HOME=$(mktemp -d); export HOME
work=$(mktemp -d)
log="$HOME/orca.log"

stop() { # stop PID: ends a process of ours, by force when it does not end
    [ -n "${1:-}" ] || return 0
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 1 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}
cleanup() {
    stop "${pid:-}"; stop "$(pgrep -P "${orca:-0}" || true)"; stop "${orca:-}"
    # Orca starts speech-dispatcher itself; it leaves its process id here.
    for f in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do
        [ -f "$f" ] && stop "$(cat "$f")"
    done
    [ -z "${QV_ORCA_LOG_COPY:-}" ] || cp "$log" "$QV_ORCA_LOG_COPY"
    stop "${bus:-}"; qv_stop_xvfb
    rm -rf "$work" "$HOME" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

mkdir -p "$HOME/.config/speech-dispatcher"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF
qv_start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
# Orca writes its log through a buffer that it flushes only now and then,
# except to a terminal: it runs on one of script's, which copies all to the log.
script -qfec "orca --user-prefs '$HOME/orca' --debug-file /dev/stdout" "$log" \
    >/dev/null 2>&1 </dev/null & orca=$!
ready=""
for _ in $(seq 1 600); do
    grep -q "SPEECH OUTPUT" "$log" 2>/dev/null && { ready=1; break; }
    kill -0 "$orca" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "SKIPPED: Orca did not start here:"; tail -5 "$log"
    exit 77
fi

cd "$work"
# Under LeakSanitizer: Qt's own leak of a key event that Orca was slow to
# answer, which the suppressions name by Qt's frame that only a full unwind
# of the allocation reaches.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0" "$QVDEMO" & pid=$!
window=$(qv_wait_window "Test QV_ComboBox" "$pid")
status=0
/usr/bin/python3 -B "$QV_ROOT/tests/e2e/orca_speech.py" "$log" "$window" || status=$?
code=0
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: Ctrl+Q did not end the program"; status=1; stop "$pid"
fi
wait "$pid" || code=$?
pid=""
[ "$status" != 0 ] || [ "$code" = 0 ] || { echo "FAILED: the program ended with $code"; status=1; }
[ -s test2.dat ] || { echo "FAILED: Ctrl+S wrote no test2.dat"; status=1; }
exit "$status"
