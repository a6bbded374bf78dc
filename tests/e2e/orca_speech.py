# SPDX-License-Identifier: MIT
"""What Orca says to a user of the real qvdemo who only types: Ctrl+I, Tab to
the list of entries, Down to Coffee, Ctrl+T, Ctrl+S, Ctrl+Q. The keys go
through the X server (XTEST), as a keyboard's do; what Orca spoke is each
SPEECH OUTPUT line of its debug log.
Run by orca_speech.sh with Orca and the program started; prints one line per
check and exits 1 when any failed.
Usage: orca_speech.py LOG WINDOW"""

import re
import subprocess
import sys
import time

from checks import check, run

LOG, WINDOW = sys.argv[1], sys.argv[2]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")
read_so_far = 0  # the utterances already looked at


def utterances():
    with open(LOG, encoding="utf-8", errors="replace") as log:
        return [m.group(1) for m in map(SPOKEN.search, log) if m]


def listen(until, seconds=20):
    """Waits until the utterances since the last listen satisfy `until`, or
    `seconds` have passed, and returns them."""
    global read_so_far
    end = time.monotonic() + seconds
    new = utterances()[read_so_far:]
    while not until(new) and time.monotonic() < end:
        time.sleep(0.1)
        new = utterances()[read_so_far:]
    read_so_far += len(new)
    return new


def hears(text):
    return lambda new: text in new


def press(key):
    subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW], check=False)
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)


def main():
    opened = listen(hears("Test QV_ComboBox frame."), 60)
    check("Orca reads the window as it opens", "Test QV_ComboBox frame." in opened)
    listen(lambda new: False, 2)  # the rest of what it reads of the window

    press("ctrl+i")
    heard = listen(hears("notification Number of records: 7."))
    check("after Ctrl+I Orca says the new count: %s" % heard,
          "notification Number of records: 7." in heard)

    heard = []
    for _ in range(6):
        press("Tab")
        heard = listen(hears("Entries."), 5)
        if "Entries." in heard:
            break
    check("Tab reaches the list of entries: %s" % heard, "Entries." in heard)
    heard = []
    for _ in range(8):
        press("Down")
        heard += listen(lambda new: len(new) >= 2, 5)
        if "Coffee." in heard:
            break
    if heard[-1:] == ["Coffee."]:
        heard += listen(lambda new: len(new) >= 1, 5)
    after = heard[heard.index("Coffee.") + 1:][:1] if "Coffee." in heard else []
    check("Down reaches Coffee, read with its value: %s" % heard[-4:], after == ["48000."])

    press("ctrl+t")
    heard = listen(hears("notification Number of records: 7."))
    check("after Ctrl+T Orca says the count again: %s" % heard,
          "notification Number of records: 7." in heard)

    press("ctrl+s")
    heard = listen(hears("notification Lists saved to file test2.dat."))
    check("after Ctrl+S Orca says the save is done: %s" % heard,
          "notification Lists saved to file test2.dat." in heard)

    press("ctrl+q")


run(main, "the run ends without an error")
