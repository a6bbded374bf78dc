#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the start-failure handler hears, as the user's request and the plugins
# there are make it, not as Qt's wording happens to run: a table of requests
# that cannot start, each with what the handler must be told.
# start_failure_cases.sh PROGRAM
set -uo pipefail
program="$1"
failures=0
heard() { # heard ENV... -- ARGUMENT...: the handler's four lines, then status=N
    local env=() out status
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$(mktemp -d)" "${env[@]}" \
        "$program" handler "$@" 2>/dev/null)
    status=$?
    printf '%s\nstatus=%s\n' "$out" "$status"
}
expect() { # expect NAME PATTERN... -- ENV... -- ARGUMENT...: every PATTERN is a whole line heard
    local name="$1" patterns=() said pattern; shift
    while [ "$1" != "--" ]; do patterns+=("$1"); shift; done
    shift
    said=$(heard "$@")
    for pattern in "${patterns[@]}" 'status=3'; do
        if ! grep -qx -- "$pattern" <<<"$said"; then
            echo "FAIL: $name: no line '$pattern' in:"
            echo "$said"
            failures=$((failures + 1))
            return
        fi
    done
    echo "ok: $name"
}
expect "--platform with options names the platform, and the platforms there are" \
    'platform=nonsense' 'display=' 'reason=Could not find the Qt platform plugin "nonsense".*' \
    'here=.*offscreen.*' -- DISPLAY=:4246 -- --platform 'nonsense:size=1x1'
expect "a list of platforms is named whole, with each one's reason" \
    'platform=wayland;xcb' 'display=:4247' 'reason=.*could not connect to display :4247.*' 'here=' \
    -- 'QT_QPA_PLATFORM=wayland;xcb' DISPLAY=:4247 --
expect "with no platform asked for, the display is the one that failed" \
    'platform=' 'display=:4248' 'reason=could not connect to display :4248' 'here=' \
    -- DISPLAY=:4248 --
# A plugin that stops the program itself, with no word from Qt's loader: its
# own words are the reason, and the display is not taken for what failed.
if ! compgen -G '/dev/dri/card*' >/dev/null; then
    expect "a plugin that ends the start itself is named, with its own reason" \
        'platform=eglfs' 'display=' 'reason=..*' 'here=' -- QT_QPA_PLATFORM=eglfs DISPLAY=:4249 --
fi
[ "$failures" -eq 0 ]
