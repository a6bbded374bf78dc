// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The small tools that the file layer's parts share: an owned descriptor,
// system calls retried after a signal, the parts of a path, and the errors of a
// save.

#include <qvcombobox/Exception.h>
#include <qvcombobox/SysUtils.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

class Descriptor {
public:
    explicit Descriptor(int fd) : FFd(fd) {}
    ~Descriptor() {
        if (FFd >= 0)
            close(FFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return FFd; }
    void Reset(int fd) {
        if (FFd >= 0)
            close(FFd);
        FFd = fd;
    }
    // Closes now; false when the system reports a failure of the writes.
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return close(fd) == 0;
    }

private:
    int FFd;
};

// Runs a system call again for as long as a signal interrupts it.
template <class Call> auto RetryOnInterrupt(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// The folder part of a path, with its final "/" ("" for a bare name).
inline String FolderOf(const String& path) {
    const size_t slash = path.rfind('/');
    return slash == String::npos ? String() : path.substr(0, slash + 1);
}

// The folder of a path as the system opens it: "." for a bare name.
inline String FolderToOpen(const String& path) {
    const String folder = FolderOf(path);
    return folder.empty() ? String(".") : folder;
}

// The last part of a path.
inline String BaseOf(const String& path) {
    const size_t slash = path.rfind('/');
    return slash == String::npos ? path : path.substr(slash + 1);
}

// Whether two statuses are of one file.
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file a save is for: the name it was given, which its errors name, and
// the path it replaces, at the end of that name's chain of symbolic links.
struct SaveTarget {
    String fileName;
    String path;
};

[[noreturn]] inline void RaiseCreateError(const String& fileName) {
    throw EFCreateError(Format(Msg::FCreateError, {fileName}));
}

// The storage itself refused: no room, no inode, a quota, a failing device.
inline bool IsStorageFault(int error) {
    return error == ENOSPC || error == EDQUOT || error == EIO || error == EFBIG;
}

// Only a folder its user may not write to makes a save fall back to rewriting
// the file in place.
inline bool IsMissingRight(int error) {
    return error == EACCES || error == EPERM;
}

// The error for a save that could not go on after `error`.
[[noreturn]] inline void RaiseSaveError(int error, const String& fileName) {
    if (IsStorageFault(error))
        throw EWriteError(Msg::WriteError);
    RaiseCreateError(fileName);
}

// Makes the folder's latest changes (a rename, a new name) reach the disk.
// False when they may not have; a folder its user may not read, or a file
// system that cannot sync one, is taken as it is.
inline bool SyncFolder(const String& path) {
    const String folder = FolderToOpen(path);
    const Descriptor dir(
        RetryOnInterrupt([&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dir.Get() < 0)
        return IsMissingRight(errno);
    return RetryOnInterrupt([&] { return fsync(dir.Get()); }) == 0 || errno == EINVAL;
}

} // namespace qv
