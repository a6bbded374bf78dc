#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts weston with its headless backend and runs the maximise program on it
# through Qt's Wayland platform. Passes when the program ends with 0 and printed
# no Wayland warning.
# Usage: wayland_maximise.sh MAXIMISE-PROGRAM
set -euo pipefail
PROGRAM="$1"
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
work=$(mktemp -d)
weston --backend=headless-backend.so --socket=qv-test --idle-time=0 --width=1024 --height=768 \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR" "$work"' EXIT
for _ in $(seq 1 200); do
    [ -S "$XDG_RUNTIME_DIR/qv-test" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log"; exit 1; }
    sleep 0.05
done
cd "$work"
# Under LeakSanitizer: the leaks of Mesa's EGL driver, which the suppressions
# name, are made from code the driver unloads again; only a full unwind of
# each allocation reaches the driver's own library.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"
status=0
env -u DISPLAY WAYLAND_DISPLAY=qv-test QT_QPA_PLATFORM=wayland "$PROGRAM" >"$work/out" 2>"$work/err" || status=$?
cat "$work/out"
echo "--- program's standard error:"; cat "$work/err"
echo "--- exit code: $status"
[ "$status" = 0 ] || exit 1
if grep -qiE "wayland|protocol error|xdg" "$work/err"; then
    echo "FAILED: Qt's Wayland platform warned"; exit 1
fi
