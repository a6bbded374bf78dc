#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real qvdemo on a virtual X display, with an accessibility bus in a D-Bus
# session of its own, walked by screen_reader.py as a screen reader does.
# Usage: screen_reader.sh QVDEMO ROOT
set -euo pipefail
QVDEMO="$1"; QV_ROOT="$2"
if [ -z "${QV_IN_SESSION:-}" ]; then
    QV_IN_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$QV_ROOT/tools/xsession.sh"
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
work=$(mktemp -d)
qv_start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
trap 'kill "${pid:-}" "$bus" 2>/dev/null || true; qv_stop_xvfb; rm -rf "$work" "$XDG_RUNTIME_DIR"' EXIT
cd "$work"
"$QVDEMO" & pid=$!
status=0
/usr/bin/python3 -B "$QV_ROOT/tests/e2e/screen_reader.py" || status=$?
code=0
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: Exit through AT-SPI did not end the program"; status=1; kill "$pid"
fi
wait "$pid" || code=$?
[ "$status" != 0 ] || [ "$code" = 0 ] || { echo "FAILED: the program ended with $code"; status=1; }
exit "$status"
