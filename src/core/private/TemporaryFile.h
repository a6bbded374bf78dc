// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The new file of a save, before it takes the old one's place. Part of the file
// layer (FileIO.h).

#include "private/PosixFile.h"

#include <sys/types.h>

namespace qv {

// A new file beside `path` that has no name until Commit gives it the name
// `path`; where the system has no unnamed files, a hidden file beside it that
// is removed again unless Commit is reached.
//
// Whenever it has a name of its own, its save holds a lock on it (an open file
// description lock, which the system drops when the process ends, in whatever
// process namespace it runs): what a killed save left is exactly such a file
// that nobody holds, and RemoveAbandonedTemporaries removes only those. Its name
// is one of a few per file (".NAME.savingN", N from 0 to 15), which a sweep
// looks at one by one; where all of those are taken (by live saves, or by names
// another user put there to block saves), a random one that nobody can guess
// (".NAME.saving-" and 12 letters and digits), made with O_EXCL and tried again
// while taken. A save with a random name holds ".NAME.saving-random" meanwhile
// (shared), which tells a sweep to look for such names through the folder.
class TemporaryFile {
public:
    // Made with `mode` (less the umask): 0600 where it replaces a file, so that
    // it is its saver's alone until the old file's owner, group, ACL and mode
    // are given to it after its data (FileMetadata.h).
    TemporaryFile(const String& path, mode_t mode);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Made() const { return FFile.Get() >= 0; }
    // Why it could not be made (an errno value).
    int Error() const { return FError; }
    int Fd() const { return FFile.Get(); }

    // Gives the finished, synced file the target's path, replacing the file
    // there at once (`replacing`: there is one). Raises EWriteError when the
    // storage fails and EFCreateError when the name cannot be taken.
    void Commit(const SaveTarget& target, bool replacing);

private:
    bool OpenUnnamed(const String& path, mode_t mode);
    void OpenNamed(const String& path, mode_t mode);
    void LinkUnnamed(const SaveTarget& target);
    // The name under which the system links the open file in.
    String ProcPath() const;

    String FPath;           // the file it is to replace
    Descriptor FMarker{-1}; // held while the file has a random name
    Descriptor FFile{-1};
    String FName; // the name the file has; empty while it has none
    int FError = 0;
};

// Removes the temporary files that killed saves of `path` left beside it (a
// process killed between naming its file and renaming it, or the machine
// stopped): this user's own regular files that no live save holds, under the
// 16 slot names and, where the marker says a save may have had one, under any
// random name of `path` in the folder. Another user's files, and names that
// are not this file's temporaries, stay.
void RemoveAbandonedTemporaries(const String& path);

} // namespace qv
