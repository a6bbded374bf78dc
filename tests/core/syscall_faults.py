#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails every system call of one save and of one load in turn, and kills the
process at each, through strace's fault injection into the real program.

After every run the file is the old one or the new one, whole; a save that
reported success holds the new one; a failure that was not retried was
reported; nothing is left beside the file (or, after a kill, the next save
removes it). A save that rewrites the file in place (a second name, a folder
this user may not write, a sticky or shared folder, an append-only one) is
failed and killed at every call too: a failure reported leaves the old file
byte for byte, and after a kill the next load sees the old records or the
new ones, whole, also when that load is itself killed while it brings the
file back. Prints one line per class of outcome.

    syscall_faults.py LISTS_FILE_PROGRAM             saves by a new file, and loads
    syscall_faults.py LISTS_FILE_PROGRAM in-place N  the Nth case of a save in place
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM = os.path.abspath(sys.argv[1])
IN_PLACE = int(sys.argv[3]) if len(sys.argv) == 4 and sys.argv[2] == "in-place" else None
RECORDS = "20000"  # about 620 kB: more than every buffer of the save
OLD = b"Barns;22000\r\nold file\r\n"

# Calls that the work makes but that cannot fail where they are made, or that
# only reach memory (memory faults have tests of their own): a futex, which a
# save's threads wait on one another by, fails with nothing but EAGAIN, EINTR
# or a timeout, which the C library answers itself.
NOT_INJECTED = {"getpid", "rt_sigpending", "rt_sigprocmask", "brk", "mmap", "munmap", "madvise",
                "mremap", "exit_group", "pipe2", "futex"}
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


def run(args, cwd, inject=None, trace_to=os.devnull, user=None, env=None):
    command = ["strace", "-qq", "-o", trace_to] + (["-u", user] if user else [])
    for injection in inject or []:
        command += ["-e", "inject=" + injection]
    result = subprocess.run(command + [PROGRAM] + args, cwd=cwd, capture_output=True, timeout=60,
                            env=env or ENVIRONMENT)
    return result.returncode, result.stdout.decode(errors="replace"), \
        result.stderr.decode(errors="replace")


CALL = re.compile(r"^(\w+)\((.*)\)\s+= (-?\w+)")


def calls_of_work(args, cwd, inject=None, user=None, env=None):
    """The calls between the program's "begin" and "end", each with the number
    that strace's when= gives it (its place among the calls of that name)."""
    trace = os.path.join(cwd, "..", "trace.txt")
    run(args, cwd, inject, trace_to=trace, user=user, env=env)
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
    check_load_of_a_file_cut(work, new, calls)
    print(f"load: {len(calls)} calls ({', '.join(sorted({c[0] for c in calls}))})")

# --- saves in place -------------------------------------------------------------

NOBODY = 65534
IN_PLACE_INTERRUPTIBLE = INTERRUPTIBLE | {"pread64", "pwrite64", "copy_file_range"}
IN_PLACE_WRITES = ERRORS_OF_WRITES | {"pwrite64", "copy_file_range", "ftruncate"}
# A load's waits for a lock, which a save of another process might hold.
NOT_INJECTED_IN_PLACE = NOT_INJECTED | {"clock_nanosleep", "nanosleep", "geteuid"}


def make_file(path, content, owner=None, mode=0o644):
    with open(path, "wb") as f:
        f.write(content)
    if owner is not None:
        os.chown(path, *owner)
    os.chmod(path, mode)


def second_name(work, old):
    make_file(os.path.join(work, "test2.dat"), old)
    os.link(os.path.join(work, "test2.dat"), os.path.join(work, "other.dat"))


def unwritable_folder(work, old):
    make_file(os.path.join(work, "test2.dat"), old, (NOBODY, NOBODY))
    os.chmod(work, 0o555)


def sticky_folder(work, old):
    make_file(os.path.join(work, "test2.dat"), old, (0, 0), 0o666)
    os.chmod(work, 0o1777)


def shared_folder(work, old):
    os.chown(work, 0, NOBODY)
    os.chmod(work, 0o775)
    make_file(os.path.join(work, "test2.dat"), old, (0, NOBODY), 0o664)


def append_only_folder(work, old):
    make_file(os.path.join(work, "test2.dat"), old)
    subprocess.run(["chattr", "+a", work], check=True, capture_output=True)


IN_PLACE_CASES = [
    ("a second name", second_name, None),
    ("a folder this user may not write", unwritable_folder, "nobody"),
    ("another user's file in a sticky folder", sticky_folder, "nobody"),
    ("another user's file in a shared folder", shared_folder, "nobody"),
    ("an append-only folder", append_only_folder, None),
]


class InPlace:
    """One case of a save in place: its folder, remade for every run, and the
    state folder where its journals may go."""

    def __init__(self, root, name, prepare, user, old):
        slug = re.sub(r"\W+", "-", name)
        self.name, self.prepare, self.user, self.old = name, prepare, user, old
        self.work = os.path.join(root, slug)
        self.state = os.path.join(root, "state-" + slug)
        self.env = dict(ENVIRONMENT, XDG_STATE_HOME=self.state, HOME=self.state)
        self.target = os.path.join(self.work, "test2.dat")

    def reset(self):
        if os.path.isdir(self.work):
            subprocess.run(["chattr", "-a", self.work], capture_output=True)
            shutil.rmtree(self.work)
        shutil.rmtree(self.state, ignore_errors=True)
        os.makedirs(self.work)
        os.makedirs(self.state)
        os.chmod(self.state, 0o777)
        self.prepare(self.work, self.old)

    def run(self, args, inject=None):
        return run(args, self.work, inject, user=self.user, env=self.env)

    def leftovers(self):
        left = [n for n in os.listdir(self.work) if n not in ("test2.dat", "other.dat")]
        for folder, _, names in os.walk(self.state):
            left += [os.path.join(folder, n) for n in names]
        return sorted(left)

    def loaded(self):
        code, out, err = self.run(["load", "test2.dat"])
        return out.strip().splitlines()[-1] if code == 0 else f"error {err.strip()}"


def check_in_place(case, new, seen):
    """Every call of a save in place failed with each error, then killed at."""
    case.reset()
    inode = os.stat(case.target).st_ino
    calls = calls_of_work(["save", "test2.dat", RECORDS], case.work, user=case.user, env=case.env)
    if os.stat(case.target).st_ino != inode or read(case.target) != new:
        fail(f"{case.name}: the save did not rewrite the file in place")
        return
    what_of = lambda name, number, arguments: f"{case.name}: {name} #{number} ({arguments[:50]})"
    for name, number, arguments, _ in calls:
        if name in NOT_INJECTED_IN_PLACE:
            continue
        what = what_of(name, number, arguments)
        errors = ["EIO"] + (["ENOSPC"] if name in IN_PLACE_WRITES else []) + \
            (["EINTR"] if name in IN_PLACE_INTERRUPTIBLE else [])
        for error in errors:
            case.reset()
            code, _, err = case.run(["save", "test2.dat", RECORDS], [f"{name}:error={error}:when={number}"])
            content = read(case.target)
            if code not in (0, 1):
                fail(f"{what} failing with {error}: exit code {code}: {err.strip()}")
            elif code == 0 and content != new:
                fail(f"{what} failing with {error}: success reported, but the file is not the new one")
            elif code == 1 and content != case.old:
                fail(f"{what} failing with {error}: a failure reported, but the old file is gone "
                     f"({len(content)} bytes)")
            if error == "EINTR" and code != 0:
                fail(f"{what}: an interrupted call was not retried: {err.strip()}")
            if case.leftovers():
                again, _, _ = case.run(["save", "test2.dat", RECORDS])
                if again != 0 or case.leftovers():
                    fail(f"{what} failing with {error}: the next save left {case.leftovers()}")
            outcomes[("in place", "save", "reported" if code == 1 else "saved",
                      "old" if content == case.old else "new")] += 1

        case.reset()
        case.run(["save", "test2.dat", RECORDS], [f"{name}:signal=KILL:when={number}"])
        torn = read(case.target) not in (case.old, new)
        loaded = case.loaded()
        if loaded not in seen or read(case.target) not in (case.old, new):
            fail(f"{case.name}: killed at {name} #{number}: the next load gave {loaded}")
        again, _, err = case.run(["save", "test2.dat", RECORDS])
        if again != 0 or read(case.target) != new or case.leftovers():
            fail(f"{case.name}: killed at {name} #{number}: the next save left "
                 f"{case.leftovers()} ({err.strip()})")
        outcomes[("in place", "killed", "torn until the next load" if torn else "whole",
                  seen.get(loaded, "neither"))] += 1
    print(f"{case.name}: {len(calls)} calls of a save in place")


def check_recovery_killed(case, new, seen):
    """A save killed in the middle of its writes, then the load that brings the
    file back killed at each of its calls: the load after sees one whole file."""
    case.reset()
    writes = [number for name, number, _, _ in
              calls_of_work(["save", "test2.dat", RECORDS], case.work, user=case.user, env=case.env)
              if name == "write"]
    middle = writes[len(writes) // 2]

    def torn():
        case.reset()
        case.run(["save", "test2.dat", RECORDS], [f"write:signal=KILL:when={middle}"])
        return read(case.target) not in (case.old, new)

    if not torn():
        fail(f"{case.name}: a save killed at its middle write (#{middle}) left the file whole")
        return
    calls = calls_of_work(["load", "test2.dat"], case.work, user=case.user, env=case.env)
    for name, number, arguments, _ in calls:
        if name in NOT_INJECTED_IN_PLACE:
            continue
        torn()
        case.run(["load", "test2.dat"], [f"{name}:signal=KILL:when={number}"])
        loaded = case.loaded()
        if loaded not in seen:
            fail(f"{case.name}: a recovery killed at {name} #{number}: the next load gave {loaded}")
        outcomes[("in place", "recovery killed", seen.get(loaded, "neither"))] += 1
    print(f"{case.name}: {len(calls)} calls of a load that brings the file back")


def check_saves_in_place(root, new, expected_new, index):
    reference = os.path.join(root, "old-reference")
    os.makedirs(reference)
    # An old file longer than the new one, of other records, so that a new
    # head on an old tail would show.
    run(["save", "test2.dat", "30000", "the old file"], reference)
    old = read(os.path.join(reference, "test2.dat"))
    _, expected_old, _ = run(["load", "test2.dat"], reference)
    seen = {expected_old.strip().splitlines()[-1]: "old", expected_new: "new"}
    probe = os.path.join(root, "chattr-probe")
    os.makedirs(probe)
    append_only = subprocess.run(["chattr", "+a", probe], capture_output=True).returncode == 0
    subprocess.run(["chattr", "-a", probe], capture_output=True)
    name, prepare, user = IN_PLACE_CASES[index]
    if prepare is append_only_folder and not append_only:
        print(f"{name}: skipped, the file system has no append-only folders")
        return
    case = InPlace(root, name, prepare, user, old)
    check_in_place(case, new, seen)
    if prepare is second_name:
        check_recovery_killed(case, new, seen)
    case.reset()


def check_load_of_a_file_cut(work, new, calls):
    """A file cut by another program while it is read is an error, not fewer
    records: its second read waits while the file is cut."""
    target = os.path.join(work, "test.dat")
    reads = [number for name, number, _, _ in calls if name == "read"]
    if len(reads) < 2:
        fail("load: the file was read at once, so no cut could come between its reads")
        return
    with open(target, "wb") as f:
        f.write(new)
    load = subprocess.Popen(["strace", "-qq", "-o", os.devnull, "-e",
                             f"inject=read:delay_enter=400000:when={reads[1]}", PROGRAM, "load",
                             "test.dat"], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=ENVIRONMENT)
    time.sleep(0.2)
    os.truncate(target, len(new) // 3)
    _, err = load.communicate(timeout=60)
    if load.returncode != 1 or err.decode().strip() != "File test.dat changed while it was read":
        fail(f"load of a file cut meanwhile: exit code {load.returncode}, {err.decode().strip()!r}")
    outcomes[("load", "cut meanwhile", "reported" if load.returncode == 1 else "loaded")] += 1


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

        if IN_PLACE is None:
            check_saves(os.path.join(root, "unnamed"), new, "unnamed temporary")
            # Without /proc to link an unnamed file in, the save makes a named one.
            check_saves(os.path.join(root, "named"), new, "named temporary",
                        ["access:error=ENOENT"])
            check_saves(os.path.join(root, "random"), new, "random temporary",
                        ["access:error=ENOENT"], planted=True)
            check_loads(os.path.join(root, "load"), new, expected)
        elif os.geteuid() == 0:
            os.chmod(root, 0o755)  # the unprivileged cases' folders are inside
            # The build may lie in a folder that other users cannot enter.
            global PROGRAM
            PROGRAM = shutil.copy2(PROGRAM, os.path.join(root, "lists_file_program"))
            check_saves_in_place(root, new, expected, IN_PLACE)
        else:
            print("saves in place: skipped, they need other users")
    finally:
        subprocess.run(["chattr", "-R", "-a", root], capture_output=True)
        shutil.rmtree(root, ignore_errors=True)
    for outcome, count in sorted(outcomes.items()):
        print(f"{count:4} x {' / '.join(outcome)}")
    print(f"{sum(outcomes.values())} runs, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
