#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a virtual X display of 1024x768 with a real window manager (openbox): the
# main window at Qt's scale 1, where its stored place (217,106) fits and is
# kept, and at scale 2, where it does not and the window is moved onto the
# screen. Each run is a fresh program.
# Usage: x11_placement.sh PLACEMENT-PROGRAM ROOT
set -euo pipefail
PROGRAM="$1"; QV_ROOT="$2"
source "$QV_ROOT/tools/xsession.sh"
source "$QV_ROOT/tests/support/checks.sh"
qv_start_xvfb
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'qv_stop_window_manager; qv_stop_xvfb; rm -rf "$work" "$XDG_RUNTIME_DIR"' EXIT
qv_start_window_manager
cd "$work"
placed() { # placed SCALE [LEFT TOP]
    local scale="$1"; shift
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$PROGRAM" "$@"
}
check "at scale 1 the window keeps its stored place" placed 1 217 106
check "at scale 2 the window is moved wholly onto the screen" placed 2
checks_result
