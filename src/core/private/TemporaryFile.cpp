// SPDX-License-Identifier: MIT
#include "private/TemporaryFile.h"

#include "private/FileLock.h"
#include "private/FileMetadata.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// How many saves of one file may have a named temporary at once under a name
// of the few that a sweep looks at one by one.
constexpr int Slots = 16;
// The length of the random part of the names taken when those are all held.
constexpr size_t RandomLength = 12;

// What every temporary name of `path` starts with: hidden, beside it.
String NamePrefix(const String& path) {
    String name = FolderOf(path) + '.';
    return name.append(BaseOf(path), 0, 200).append(".saving");
}

// The name of the temporary file in `slot` for `path`.
String SlotName(const String& path, int slot) {
    return NamePrefix(path) + IntToStr(slot);
}

// The name that is there while a temporary of `path` may have a random name.
String MarkerName(const String& path) {
    return NamePrefix(path) + "-random";
}

constexpr char RandomLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// A name for a temporary of `path` that nobody can guess before it is taken.
String RandomName(const String& path) {
    unsigned char bytes[RandomLength];
    if (getentropy(bytes, sizeof bytes) != 0) {
        // No source of randomness: a name that is unlikely to be taken already.
        static std::atomic<uint64_t> counter{0};
        uint64_t mix =
            uint64_t(getpid()) ^ uint64_t(clock()) << 20 ^ ++counter * 0x9e3779b97f4a7c15u;
        for (unsigned char& byte : bytes)
            byte = (mix = mix * 6364136223846793005u + 1442695040888963407u) >> 56;
    }
    String name = NamePrefix(path) + '-';
    for (const unsigned char byte : bytes)
        name += RandomLetters[byte % (sizeof RandomLetters - 1)];
    return name;
}

// Whether `entry`, a name in the folder of the file whose names start with
// `prefix` (BaseOf of NamePrefix), is one of its random temporary names.
bool IsRandomName(const char* entry, const String& prefix) {
    const size_t length = std::strlen(entry);
    return length == prefix.size() + 1 + RandomLength &&
           std::memcmp(entry, prefix.data(), prefix.size()) == 0 && entry[prefix.size()] == '-' &&
           std::strspn(entry + prefix.size() + 1, RandomLetters) == RandomLength;
}

// Whether the open file `fd` is still the one named `name`.
bool IsNamed(int fd, const String& name) {
    struct stat mine, named;
    return fstat(fd, &mine) == 0 && mine.st_nlink > 0 && lstat(name.c_str(), &named) == 0 &&
           SameFile(mine, named);
}

bool IsOwnRegularFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

bool IsOwnRegularFile(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && IsOwnRegularFile(info);
}

bool IsOwnRegularFile(const String& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0 && IsOwnRegularFile(info);
}

constexpr int SweepOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Locks the file just made as `name`; false when it is no longer that name's. A
// sweep may have taken it for abandoned in the moment before the lock was on:
// it then holds the lock itself, or has already removed the name. A file
// system without locks keeps the file unguarded, and no sweep removes it.
bool HoldNamed(int fd, const String& name) {
    return TryLock(fd, F_WRLCK) != EAGAIN && IsNamed(fd, name);
}

// Removes the temporary `name` if it is this user's own regular file and no
// save holds it; true when it did.
bool RemoveIfAbandoned(const String& name) {
    struct stat named, opened;
    if (lstat(name.c_str(), &named) != 0 || !IsOwnRegularFile(named))
        return false;
    // Open for reading where it may be read, else for writing: a lock of either
    // kind fails while its save holds its own.
    Descriptor file(
        RetryOnInterrupt([&] { return open(name.c_str(), O_RDONLY | SweepOpenFlags); }));
    short type = F_RDLCK;
    if (file.Get() < 0) {
        file.Reset(RetryOnInterrupt([&] { return open(name.c_str(), O_WRONLY | SweepOpenFlags); }));
        type = F_WRLCK;
    }
    if (file.Get() < 0 || fstat(file.Get(), &opened) != 0 || !SameFile(opened, named) ||
        TryLock(file.Get(), type) != 0)
        return false;
    // Locked by this sweep: removed only while the name is still that file's.
    return lstat(name.c_str(), &named) == 0 && SameFile(opened, named) && unlink(name.c_str()) == 0;
}

// Shares the marker of `path` for as long as `marker` stays open: while a save
// holds it, no sweep removes it, and while it is there, a sweep looks through
// the folder for random names. 0, or an errno value. A marker that someone
// else put there stands all the same.
int HoldMarker(const String& path, Descriptor& marker) {
    const String name = MarkerName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        marker.Reset(RetryOnInterrupt(
            [&] { return open(name.c_str(), O_RDONLY | O_CREAT | SweepOpenFlags, 0600); }));
        if (marker.Get() < 0) {
            const int error = errno;
            struct stat info;
            return lstat(name.c_str(), &info) == 0 ? 0 : error;
        }
        if (!IsOwnRegularFile(marker.Get())) {
            marker.Reset(-1);
            return 0;
        }
        // A sweep that removes the marker holds it meanwhile: once it is done,
        // a marker of its own is made again.
        AwaitLock(marker.Get(), F_RDLCK);
        if (IsNamed(marker.Get(), name))
            return 0;
    }
    marker.Reset(-1);
    return EAGAIN;
}

// Gives `take` the names of the slots of `path` in turn until it takes one.
// `take` returns 0 when it took the name, EEXIST when something has it (which
// is removed where it is an abandoned temporary, and the name tried again),
// EAGAIN to try the same name again, or an errno value that ends the search.
// Where every slot is held (by live saves, or by names another user put
// there), random names are tried instead, with the marker held.
template <class Take> int TakeName(const String& path, Descriptor& marker, Take&& take) {
    for (int slot = 0, attempt = 0; slot < Slots && attempt < 4 * Slots; ++attempt) {
        const String name = SlotName(path, slot);
        const int result = take(name);
        if (result == EEXIST)
            slot += !RemoveIfAbandoned(name);
        else if (result != EAGAIN)
            return result;
    }
    if (const int error = HoldMarker(path, marker))
        return error;
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int result = take(RandomName(path));
        if (result != EEXIST && result != EAGAIN)
            return result;
    }
    return EEXIST;
}

// Calls `each` with the path of every random temporary name of `path`; false
// when the folder could not be read to its end.
template <class Each> bool ForEachRandomName(const String& path, Each&& each) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(FolderToOpen(path).c_str()), closedir);
    if (!folder)
        return false;
    const String prefix = BaseOf(NamePrefix(path));
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(folder.get());
        if (!entry)
            return errno == 0;
        if (IsRandomName(entry->d_name, prefix))
            each(FolderOf(path) + entry->d_name);
    }
}

// Where a save may have had a random name, looks through the folder for them.
// With the marker locked, no live save has one: then all of this user's are
// abandoned, and the marker goes after them.
void RemoveAbandonedRandomNames(const String& path) {
    const String marker = MarkerName(path);
    struct stat info;
    if (lstat(marker.c_str(), &info) != 0)
        return;
    // Open for writing, as the lock that excludes every save's must be.
    const Descriptor held(
        RetryOnInterrupt([&] { return open(marker.c_str(), O_RDWR | SweepOpenFlags); }));
    const bool unheld = held.Get() >= 0 && IsOwnRegularFile(held.Get()) &&
                        TryLock(held.Get(), F_WRLCK) == 0 && IsNamed(held.Get(), marker);
    bool left = false;
    left |= !ForEachRandomName(path, [&](const String& name) {
        left |= !RemoveIfAbandoned(name) && IsOwnRegularFile(name);
    });
    if (unheld && !left)
        unlink(marker.c_str());
}

} // namespace

TemporaryFile::TemporaryFile(const String& path, mode_t mode) : FPath(path) {
    if (!OpenUnnamed(path, mode))
        OpenNamed(path, mode);
}

TemporaryFile::~TemporaryFile() {
    if (!FName.empty())
        unlink(FName.c_str());
    // A save with a random name takes the marker away with it where it was the
    // last to hold it, whether it saved or failed.
    if (FMarker.Get() >= 0) {
        FMarker.Reset(-1);
        RemoveAbandonedRandomNames(FPath);
    }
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
        TryLock(FFile.Get(), F_WRLCK);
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
    FError = TakeName(path, FMarker, [&](const String& name) {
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
    const int error = TakeName(target.path, FMarker, [&](const String& name) {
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
    RemoveAbandonedRandomNames(path);
}

} // namespace qv
