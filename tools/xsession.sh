# SPDX-License-Identifier: MIT
# A virtual X display for running the real program: start, find its window, click.
# Sourced by ./run and the end-to-end tests.

qv_start_xvfb() {
    # Xvfb picks a free display itself and writes its number once it is ready.
    local ready
    ready=$(mktemp)
    # -noreset: a server that resets when its last client leaves refuses the next
    # one for a moment.
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
    QV_XVFB_PID=$!
    for _ in $(seq 1 600); do
        if [ -s "$ready" ]; then
            export DISPLAY=":$(tr -d '[:space:]' <"$ready")"
            rm -f "$ready"
            return 0
        fi
        kill -0 "$QV_XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$ready"
    echo "Could not start Xvfb" >&2
    return 1
}

qv_stop_xvfb() {
    [ -n "${QV_XVFB_PID:-}" ] && kill "$QV_XVFB_PID" 2>/dev/null || true
}

# qv_wait_window TITLE [PID]: prints the id of the visible window with that
# title, waiting up to 30 s (a busy machine, or a sanitizer build, starts
# slowly); returns 2 at once when the process PID has ended without one.
qv_wait_window() {
    local id
    for _ in $(seq 1 600); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null && return 2
        sleep 0.05
    done
    echo "No window named '$1'" >&2
    return 1
}

# Clicks the left button at (x, y) of the window's client area.
qv_click() {
    xdotool mousemove --sync --window "$1" "$2" "$3"
    sleep 0.1
    xdotool click 1
    sleep 0.2
}

# Starts openbox on the display, as a desktop would run its window manager,
# and waits until it has taken the screen (it names itself on the root window).
qv_start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    QV_WM_PID=$!
    for _ in $(seq 1 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$QV_WM_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "Could not start openbox" >&2
    return 1
}

qv_stop_window_manager() {
    [ -n "${QV_WM_PID:-}" ] && kill "$QV_WM_PID" 2>/dev/null || true
}
