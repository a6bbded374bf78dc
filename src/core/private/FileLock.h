// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The locks that keep saves and loads of one file apart. Part of the file
// layer (FileIO.h).
//
// Every save holds a write lock on the file it replaces, and every load a read
// lock on the file it reads: open file description locks, which the system
// drops when the description closes or its process ends, and which exclude
// each other between two descriptions of one process too. They are advisory:
// they keep this library's saves and loads apart, not other programs'.

#include <chrono>

namespace qv {

// When a wait for locks gives up: a few seconds after it was made (a save of
// ten million records takes about one), shared by the waits of one save.
class LockDeadline {
public:
    LockDeadline();
    bool Passed() const { return std::chrono::steady_clock::now() >= FAt; }

private:
    std::chrono::steady_clock::time_point FAt;
};

// Locks the whole of the open file `fd` for its description, `type` being
// F_RDLCK or F_WRLCK: 0, or an errno value (EAGAIN when another description
// holds a lock that excludes it).
int TryLock(int fd, short type);

// As TryLock, waiting for as long as another description holds the file.
int AwaitLock(int fd, short type);

// As TryLock, waiting while another save or load holds the file, until the
// deadline: then EAGAIN. A file system without locks is taken as it is (0).
int WaitForLock(int fd, short type, const LockDeadline& deadline = LockDeadline());

} // namespace qv
