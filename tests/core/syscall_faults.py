#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails every system call of one save and of one load in turn, and kills the
process at each, through strace's fault injection into the real program.

After every run the file is the old one or the new one, whole; a save that
reported success holds the new one; a failure that was not retried was
reported; nothing is left beside the file (or, after a kill, the next save
removes it). Prints one line per class of outcome.

    syscall_faults.py LISTS_FILE_PROGRAM
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAM = os.path.abspath(sys.argv[1])
RECORDS = "20000"  # about 620 kB: more than every buffer of the save
OLD = b"Barns;22000\r\nold file\r\n"

# Calls that the work makes but that cannot fail where they are made, or that
# only reach memory (memory faults have tests of their own).
NOT_INJECTED = {"getpid", "rt_sigpending", "rt_sigprocmask", "brk", "mmap", "munmap", "madvise",
                "mremap", "exit_group", "pipe2"}
# Calls that a signal may interrupt, and that are therefore retried.
INTERRUPTIBLE = {"read", "write", "openat", "fdatasync", "fsync", "ftruncate", "fallocate"}
ERRORS_OF_WRITES = {"write", "fallocate", "fdatasync", "fsync", "linkat", "rename", "openat"}

failures = []
outcomes = collections.Counter()


def fail(what):
    failures.append(what)
    print("FAIL:", what)


# LeakSanitizer cannot run under a tracer; the other sanitizers can.
ENVIRONMENT = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")


def run(args, cwd, inject=None, trace_to=os.devnull):
    command = ["strace", "-qq", "-o", trace_to]
    for injection in inject or []:
        command += ["-e", "inject=" + injection]
    result = subprocess.run(command + [PROGRAM] + args, cwd=cwd, capture_output=True, timeout=60,
                            env=ENVIRONMENT)
    return result.returncode, result.stdout.decode(errors="replace"), \
        result.stderr.decode(errors="replace")


CALL = re.compile(r"^(\w+)\((.*)\)\s+= (-?\w+)")


def calls_of_work(args, cwd, inject=None):
    """The calls between the program's "begin" and "end", each with the number
    that strace's when= gives it (its place among the calls of that name)."""
    trace = os.path.join(cwd, "..", "trace.txt")
    run(args, cwd, inject, trace_to=trace)
    seen = collections.Counter()
    calls, inside = [], False
    sanitizer_pipes = set()  # the sanitizers' own, to probe memory with
    with open(trace) as lines:
        for line in lines:
            match = CALL.match(line)
            if not match:
                continue
            name, arguments, result = match.groups()
            seen[name] += 1
            fd = arguments.split(",")[0]
            if name == "pipe2":
                sanitizer_pipes.update(re.findall(r"\d+", arguments.split("]")[0]))
                continue
            if fd in sanitizer_pipes:
                if name == "close":
                    sanitizer_pipes.discard(fd)
                continue
            if name == "write" and arguments.startswith('1, "begin'):
                inside = True
            elif name == "write" and arguments.startswith('1, "end'):
                break
            elif inside:
                calls.append((name, seen[name], arguments, result))
    os.remove(trace)
    return calls


# Names another user took: in their place a save makes a random name, with a
# marker beside it, which a sweep that failed may leave for the next one.
PLANTED = [f".test2.dat.saving{slot}" for slot in range(16)]
MARKER = ".test2.dat.saving-random"


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if n != "test2.dat" and n not in PLANTED)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def critical_calls(calls):
    """The calls of a save whose failure must be reported: those that make,
    fill, sync, name and give its place to the new file, and sync its folder."""
    critical, temporary = set(), None
    for name, number, arguments, result in calls:
        made = name == "openat" and ("O_TMPFILE" in arguments or "O_CREAT" in arguments)
        if made:
            temporary = result
        data_write = name == "write" and temporary is not None and \
            arguments.startswith(temporary + ",")
        temp_close = name == "close" and arguments == temporary
        folder_sync = name == "openat" and "O_DIRECTORY" in arguments and \
            "O_NONBLOCK" not in arguments
        if made or data_write or temp_close or folder_sync or name in {
                "fchmod", "fdatasync", "linkat", "rename", "fsync", "fallocate", "ftruncate"}:
            critical.add((name, number))
        if temp_close:
            temporary = None
    return critical


def check_saves(work, new, variant, always=None, planted=False):
    """Every call of a save failed with each error, then killed at. With
    `planted`, folders (which no sweep removes) hold the 16 slot names."""
    always = always or []
    os.makedirs(work, exist_ok=True)
    target = os.path.join(work, "test2.dat")
    for name in PLANTED if planted else []:
        os.makedirs(os.path.join(work, name), exist_ok=True)

    def reset():
        for name in temporaries(work) + ["test2.dat"]:
            if os.path.exists(os.path.join(work, name)):
                os.remove(os.path.join(work, name))
        with open(target, "wb") as f:
            f.write(OLD)

    def swept_later(left):
        """A marker that a failed sweep kept goes with the next save."""
        if not planted or left != [MARKER]:
            return left
        code, _, _ = run(["save", "test2.dat", RECORDS], work, always)
        return temporaries(work) if code == 0 else left

    reset()
    calls = calls_of_work(["save", "test2.dat", RECORDS], work, always)
    if not calls:
        fail(f"{variant}: no calls traced")
        return
    critical = critical_calls(calls)
    names = sorted({c[0] for c in calls})
    if variant == "unnamed temporary":
        order = [c[0] for c in calls]
        if not ("fdatasync" in order and "rename" in order and "fsync" in order
                and order.index("fdatasync") < order.index("rename") < order.index("fsync")):
            fail(f"{variant}: the data is not synced before the rename, or the folder after it")

    for name, number, arguments, _ in calls:
        if name in NOT_INJECTED:
            continue
        errors = ["EIO"] + (["ENOSPC"] if name in ERRORS_OF_WRITES else []) + \
            (["EINTR"] if name in INTERRUPTIBLE else [])
        for error in errors:
            reset()
            code, _, err = run(["save", "test2.dat", RECORDS], work,
                               always + [f"{name}:error={error}:when={number}"])
            what = f"{variant}: {name} #{number} ({arguments[:50]}) failing with {error}"
            content = read(target)
            left = temporaries(work)
            if code == 0 and content == new:
                left = swept_later(left)
            if content not in (OLD, new):
                fail(f"{what}: the file is neither the old one nor the new one ({len(content)} bytes)")
            if code not in (0, 1):
                fail(f"{what}: exit code {code}: {err.strip()}")
            if code == 0 and content != new:
                fail(f"{what}: success reported, but the file is the old one")
            if left:
                fail(f"{what}: left {left}")
            if error == "EINTR" and code != 0:
                fail(f"{what}: an interrupted call was not retried: {err.strip()}")
            if error != "EINTR" and (name, number) in critical and code != 1:
                fail(f"{what}: the failure was not reported")
            outcomes[(variant, "save", "reported" if code == 1 else "saved",
                      "old" if content == OLD else "new")] += 1

        reset()
        code, _, _ = run(["save", "test2.dat", RECORDS], work,
                         always + [f"{name}:signal=KILL:when={number}"])
        what = f"{variant}: killed at {name} #{number}"
        content = read(target)
        if content not in (OLD, new):
            fail(f"{what}: the file is neither the old one nor the new one")
        left = temporaries(work)
        # The next save, of this file, takes away what the killed one left.
        again, _, err = run(["save", "test2.dat", RECORDS], work, always)
        if again != 0 or read(target) != new or temporaries(work):
            fail(f"{what}: the next save left {temporaries(work)} ({err.strip()})")
        outcomes[(variant, "killed", "left a temporary" if left else "left nothing",
                  "old" if content == OLD else "new")] += 1
    print(f"{variant}: {len(calls)} calls of a save ({', '.join(names)})")


def check_loads(work, new, expected):
    os.makedirs(work, exist_ok=True)
    target = os.path.join(work, "test.dat")
    with open(target, "wb") as f:
        f.write(new)
    calls = calls_of_work(["load", "test.dat"], work)
    messages = {"Cannot open file test.dat", "Stream read error", "Unable to insert a line"}
    for name, number, arguments, _ in calls:
        if name in NOT_INJECTED:
            continue
        for error in ["EIO"] + (["EINTR"] if name in INTERRUPTIBLE else []):
            code, out, err = run(["load", "test.dat"], work, [f"{name}:error={error}:when={number}"])
            what = f"load: {name} #{number} ({arguments[:50]}) failing with {error}"
            if code == 0 and out.strip().splitlines()[-1] != expected:
                fail(f"{what}: success reported with other records: {out.strip()}")
            elif code == 1 and err.strip() not in messages:
                fail(f"{what}: unexpected message {err.strip()!r}")
            elif code not in (0, 1):
                fail(f"{what}: exit code {code}")
            if error == "EINTR" and code != 0:
                fail(f"{what}: an interrupted call was not retried")
            if error == "EIO" and name in {"openat", "read"} and code != 1:
                fail(f"{what}: the failure was not reported")
            outcomes[("load", error, "reported" if code == 1 else "loaded")] += 1
        if read(target) != new:
            fail("load: the file changed")
    print(f"load: {len(calls)} calls ({', '.join(sorted({c[0] for c in calls}))})")


def main():
    if not shutil.which("strace"):
        print("strace is missing")
        return 1
    root = tempfile.mkdtemp(prefix="qv-syscall-faults-")
    try:
        reference = os.path.join(root, "reference")
        os.makedirs(reference)
        code, _, err = run(["save", "test2.dat", RECORDS], reference)
        if code != 0:
            print("the reference save failed:", err)
            return 1
        new = read(os.path.join(reference, "test2.dat"))
        code, expected, _ = run(["load", "test2.dat"], reference)
        expected = expected.strip().splitlines()[-1]

        check_saves(os.path.join(root, "unnamed"), new, "unnamed temporary")
        # Without /proc to link an unnamed file in, the save makes a named one.
        check_saves(os.path.join(root, "named"), new, "named temporary", ["access:error=ENOENT"])
        check_saves(os.path.join(root, "random"), new, "random temporary", ["access:error=ENOENT"],
                    planted=True)
        check_loads(os.path.join(root, "load"), new, expected)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for outcome, count in sorted(outcomes.items()):
        print(f"{count:4} x {' / '.join(outcome)}")
    print(f"{sum(outcomes.values())} runs, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
