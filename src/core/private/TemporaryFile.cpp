// SPDX-License-Identifier: MIT
#include "private/TemporaryFile.h"

#include "private/FileMetadata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// How many saves of one file may have a named temporary at once.
constexpr int Slots = 16;

// The name of the temporary file in `slot` for `path`: hidden, beside it.
String SlotName(const String& path, int slot) {
    String name = FolderOf(path) + '.';
    name.append(BaseOf(path), 0, 200).append(".saving").append(IntToStr(slot));
    return name;
}

// Locks the whole of the open file for its open file description (not for the
// process, so that two descriptions in one process exclude each other too): 0,
// or an errno value.
int Lock(int fd, short type) {
#ifdef F_OFD_SETLK
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return RetryOnInterrupt([&] { return fcntl(fd, F_OFD_SETLK, &lock); }) == 0 ? 0 : errno;
#else
    (void)fd;
    (void)type;
    return ENOLCK;
#endif
}

bool IsLockHeld(int error) {
    return error == EAGAIN || error == EACCES;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Locks the file just made as `name`; false when it is no longer that name's. A
// sweep may have taken it for abandoned in the moment before the lock was on:
// it then holds the lock itself, or has already removed the name. A file
// system without locks keeps the file unguarded, and no sweep removes it.
bool HoldNamed(int fd, const String& name) {
    if (IsLockHeld(Lock(fd, F_WRLCK)))
        return false;
    struct stat mine, named;
    return fstat(fd, &mine) == 0 && mine.st_nlink > 0 && lstat(name.c_str(), &named) == 0 &&
           SameFile(mine, named);
}

// Removes the temporary `name` if it is this user's own regular file and no
// save holds it; true when it did.
bool RemoveIfAbandoned(const String& name) {
    struct stat named, opened;
    if (lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid())
        return false;
    // Open for reading where it may be read, else for writing: a lock of either
    // kind fails while its save holds its own.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor file(RetryOnInterrupt([&] { return open(name.c_str(), O_RDONLY | flags); }));
    short type = F_RDLCK;
    if (file.Get() < 0) {
        file.Reset(RetryOnInterrupt([&] { return open(name.c_str(), O_WRONLY | flags); }));
        type = F_WRLCK;
    }
    if (file.Get() < 0 || fstat(file.Get(), &opened) != 0 || !SameFile(opened, named) ||
        Lock(file.Get(), type) != 0)
        return false;
    // Locked by this sweep: removed only while the name is still that file's.
    return lstat(name.c_str(), &named) == 0 && SameFile(opened, named) && unlink(name.c_str()) == 0;
}

// Gives `take` the names of the slots of `path` in turn until it takes one.
// `take` returns 0 when it took the name, EEXIST when something has it (which
// is removed where it is an abandoned temporary, and the name tried again),
// EAGAIN to try the same name again, or an errno value that ends the search.
// A search that finds every slot held ends with EEXIST.
template <class Take> int TakeSlot(const String& path, Take&& take) {
    for (int slot = 0, attempt = 0; slot < Slots && attempt < 4 * Slots; ++attempt) {
        const String name = SlotName(path, slot);
        const int result = take(name);
        if (result == EEXIST)
            slot += !RemoveIfAbandoned(name);
        else if (result != EAGAIN)
            return result;
    }
    return EEXIST;
}

} // namespace

TemporaryFile::TemporaryFile(const String& path, mode_t mode) {
    if (!OpenUnnamed(path, mode))
        OpenNamed(path, mode);
}

TemporaryFile::~TemporaryFile() {
    if (!FName.empty())
        unlink(FName.c_str());
}

void TemporaryFile::Commit(const SaveTarget& target, bool replacing) {
    // A file that is new takes its name at once, where it has none yet.
    if (FName.empty() && !replacing) {
        if (linkat(AT_FDCWD, ProcPath().c_str(), AT_FDCWD, target.path.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
            if (!FFile.Close())
                throw EWriteError(Msg::WriteError);
            return;
        }
        if (errno != EEXIST)
            RaiseSaveError(errno, target.fileName);
    }
    if (FName.empty())
        LinkUnnamed(target);
    // Renamed while still open, so that no sweep can take it before.
    if (rename(FName.c_str(), target.path.c_str()) != 0)
        RaiseSaveError(errno, target.fileName);
    FName.clear(); // it is the file now
    if (!FFile.Close())
        throw EWriteError(Msg::WriteError);
}

bool TemporaryFile::OpenUnnamed(const String& path, mode_t mode) {
#ifdef O_TMPFILE
    // Linked in later through /proc, which must be there to do it.
    if (access("/proc/self/fd", X_OK) != 0)
        return false;
    const String folder = FolderToOpen(path);
    FFile.Reset(RetryOnInterrupt(
        [&] { return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); }));
    if (Made()) {
        // Nothing else can reach it before it is linked in, so the lock is
        // certainly its own; where there are no locks it goes unguarded.
        Lock(FFile.Get(), F_WRLCK);
        return true;
    }
    FError = errno;
    // Where the file system has no unnamed files, a named one is made instead.
    return !(FError == EOPNOTSUPP || FError == EISDIR || FError == EINVAL);
#else
    (void)path;
    (void)mode;
    return false;
#endif
}

void TemporaryFile::OpenNamed(const String& path, mode_t mode) {
    // A folder that keeps every name it is given could never lose this one.
    if (RefusesRemoval(FolderToOpen(path))) {
        FError = EPERM;
        return;
    }
    FError = TakeSlot(path, [&](const String& name) {
        FFile.Reset(RetryOnInterrupt(
            [&] { return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode); }));
        if (!Made())
            return errno;
        if (!HoldNamed(FFile.Get(), name)) {
            FFile.Reset(-1);
            return EAGAIN;
        }
        FName = name;
        return 0;
    });
}

void TemporaryFile::LinkUnnamed(const SaveTarget& target) {
    const int error = TakeSlot(target.path, [&](const String& name) {
        if (linkat(AT_FDCWD, ProcPath().c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return errno;
        FName = name;
        return 0;
    });
    if (error != 0)
        RaiseSaveError(error, target.fileName);
}

String TemporaryFile::ProcPath() const {
    return "/proc/self/fd/" + IntToStr(FFile.Get());
}

void RemoveAbandonedTemporaries(const String& path) {
    for (int slot = 0; slot < Slots; ++slot)
        RemoveIfAbandoned(SlotName(path, slot));
}

} // namespace qv
