#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a virtual X display with a real window manager (openbox): the maximise
# program through Qt's X11 platform, then the real qvdemo maximised and made
# full screen by another client (wmctrl, as a desktop's pager or the frame's
# buttons ask the window manager), each time back at its own size and place.
# Usage: x11_maximise.sh MAXIMISE-PROGRAM QVDEMO ROOT
set -euo pipefail
PROGRAM="$1"; QVDEMO="$2"; QV_ROOT="$3"
source "$QV_ROOT/tools/xsession.sh"
source "$QV_ROOT/tests/support/checks.sh"
qv_start_xvfb
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; qv_stop_window_manager; qv_stop_xvfb; rm -rf "$work" "$XDG_RUNTIME_DIR"' EXIT
qv_start_window_manager
cd "$work"
status=0
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$PROGRAM" >"$work/out" 2>"$work/err" || status=$?
cat "$work/out"
echo "--- program's standard error:"; cat "$work/err"
echo "--- exit code: $status"
check "the maximise program ends with 0" [ "$status" = 0 ]

geometry() { xdotool getwindowgeometry "$window" | grep -E 'Position|Geometry' | tr -s ' \n' ' '; }
# settles STATE: the window manager's state given and taken away again; true when
# the window filled the screen meanwhile and came back as it was.
settles() {
    local before during after
    before=$(geometry)
    wmctrl -i -r "$window" -b "add,$1"
    for _ in $(seq 1 100); do [[ "$(geometry)" == *"Geometry: 1024x"* ]] && break; sleep 0.05; done
    during=$(geometry)
    wmctrl -i -r "$window" -b "remove,$1"
    for _ in $(seq 1 100); do [ "$(geometry)" = "$before" ] && break; sleep 0.05; done
    sleep 0.5 # a late resize would show now
    after=$(geometry)
    echo "$1: $before -> $during -> $after"
    [[ "$during" == *"Geometry: 1024x"* ]] && [ "$after" = "$before" ]
}
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$QVDEMO" & pid=$!
window=$(qv_wait_window "Test QV_ComboBox" "$pid")
sleep 1 # mapped is not yet ready on a busy machine
check "qvdemo is 378x308 at first" bash -c '[[ "$0" == *"Geometry: 378x308"* ]]' "$(geometry)"
check "maximised by the window manager and back: its own size and place" settles maximized_vert,maximized_horz
check "full screen by the window manager and back: its own size and place" settles fullscreen
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
checks_result
