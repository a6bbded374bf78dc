// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The old bytes of a file that a save rewrites in place, kept aside until the
// new ones have reached the disk, so that a rewrite cut short (a kill, a crash,
// a write that fails) is undone and the file is the old one again, whole. Part
// of the file layer (FileIO.h).
//
// A journal is this user's own file, readable by this user only: beside the
// file (".NAME.qvjournal") where its folder lets this user make and remove
// one, else in this user's state folder ($XDG_STATE_HOME/qvcombobox, or
// ~/.local/state/qvcombobox), else in a folder of this user's own in /tmp,
// named there after the file's device and inode. It holds the old bytes and a
// fingerprint of each 4 KiB block of the new ones, and counts only once its
// header, written last, has reached the disk.
//
// A journal that a save left is dealt with by the next save or load of the
// file through this library, while it holds the file's write lock:
// - the file holds the new bytes, whole: the save got that far, and the
//   journal goes;
// - the file holds new blocks, then old ones: the old bytes are written back,
//   from the last to the first, so that a recovery cut short leaves the file
//   in a state the next one recovers too;
// - anything else (another program has written the file since): the journal
//   is stale and goes, the file untouched.

#include "private/PosixFile.h"

#include <cstdint>
#include <vector>

#include <sys/stat.h>

namespace qv {

class RollbackJournal {
public:
    // Copies the bytes of the open file `fd` (read and write, write-locked;
    // `info` its status) aside, with the fingerprints of the `newSize` bytes
    // that are to replace them, and makes them durable. Raises EFCreateError
    // when no journal can be made in any of its places, EWriteError when its
    // bytes cannot be stored (the file is untouched either way).
    RollbackJournal(int fd, const SaveTarget& target, const struct stat& info, uint64_t newSize,
                    const std::vector<uint64_t>& newHashes);
    // A journal neither finished nor rolled back stays for the next load or
    // save, which recovers the file from it.
    ~RollbackJournal() = default;
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;

    // The rewrite reached the disk: the journal goes.
    void Finish();
    // The rewrite failed: the old bytes go back and the journal goes; false
    // when they could not (the journal then stays).
    bool RollBack();

private:
    int FTarget;
    Descriptor FFile{-1};
    String FPath;
};

// Whether this user has left a journal for the file at `path` (its status
// `info`, as open): then RecoverFile must run before it is read.
bool HasJournal(const String& path, const struct stat& info);

// Deals with the journals that saves cut short left for the file open as `fd`
// (read and write, write-locked) at `path`, as described above. False when the
// file could not be brought back (an I/O error): the journal then stays.
bool RecoverFile(int fd, const String& path);

} // namespace qv
