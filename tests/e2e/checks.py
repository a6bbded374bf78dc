# SPDX-License-Identifier: MIT
"""What an end-to-end script checks: each check printed as "ok: ..." or
"FAILED: ...", and a run that counts the failures into the exit status."""

import sys

failures = 0


def check(what, holds):
    global failures
    print(("ok: " if holds else "FAILED: ") + what)
    failures += 0 if holds else 1


def run(main, broken):
    """Runs main(); an error it raises is the failed check `broken` (a broken
    run is a failure, not a hang). Exits 1 when any check failed."""
    try:
        main()
    except Exception as error:
        check("%s: %r" % (broken, error), False)
    print("%d failed" % failures)
    sys.exit(1 if failures else 0)
