// SPDX-License-Identifier: MIT
#include "private/FileMetadata.h"

#include "private/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace qv {

namespace {

// Where the system cannot say (no /proc), links are taken as protected, as
// they are by default.
bool LinksAreProtected() {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int value = 1;
    setting >> value;
    return !setting || value != 0;
}

bool IsPrivileged() {
    return geteuid() == 0;
}

// A list of extended attribute names as the system gives them: each ended by a
// NUL.
using NameList = String;

// Reads what `get(buffer, size)` gives, as the attribute calls do: the size
// first, then the bytes, again when they grew meanwhile. 0, or an errno value.
template <class Get> int ReadAttributeBytes(Get&& get, String& bytes) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return errno;
        bytes.resize(size_t(size));
        const ssize_t got = size == 0 ? 0 : get(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(size_t(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

// A file system without extended attributes has none.
int ReadNames(const String& path, int fd, NameList& names) {
    const int error =
        fd >= 0
            ? ReadAttributeBytes([&](char* to, size_t size) { return flistxattr(fd, to, size); },
                                 names)
            : ReadAttributeBytes(
                  [&](char* to, size_t size) { return llistxattr(path.c_str(), to, size); }, names);
    if (error == ENOTSUP)
        names.clear();
    return error == ENOTSUP ? 0 : error;
}

// Calls `each` with every name until one returns other than 0, and returns that.
template <class Each> int ForEachName(const NameList& names, Each&& each) {
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1)
        if (const int result = each(names.c_str() + at))
            return result;
    return 0;
}

bool Lists(const NameList& names, const char* name) {
    return ForEachName(names, [&](const char* listed) { return std::strcmp(listed, name) == 0; });
}

// The new file gets the old one's attributes and loses what it was given
// that the old one lacks (an ACL inherited from its folder); an attribute it
// holds already with the same value is left as it is.
int CarryOverAttributes(int fd, const String& path) {
    NameList old, fresh;
    if (const int error = ReadNames(path, -1, old))
        return error;
    if (const int error = ReadNames(path, fd, fresh))
        return error;
    const int removed = ForEachName(fresh, [&](const char* name) {
        return Lists(old, name) || fremovexattr(fd, name) == 0 || errno == ENODATA ? 0 : errno;
    });
    if (removed != 0)
        return removed;
    String value, present;
    return ForEachName(old, [&](const char* name) {
        const int error = ReadAttributeBytes(
            [&](char* to, size_t size) { return lgetxattr(path.c_str(), name, to, size); }, value);
        if (error == ENODATA)
            return 0; // it went meanwhile
        if (error != 0)
            return error;
        if (Lists(fresh, name) &&
            ReadAttributeBytes([&](char* to, size_t size) { return fgetxattr(fd, name, to, size); },
                               present) == 0 &&
            present == value)
            return 0;
        return fsetxattr(fd, name, value.data(), value.size(), 0) == 0 ? 0 : errno;
    });
}

// Only a privileged process may give a file to another user, and only to a
// group of its own.
int CarryOverOwner(int fd, const struct stat& old) {
    struct stat fresh;
    if (fstat(fd, &fresh) != 0)
        return errno;
    if (fresh.st_uid == old.st_uid && fresh.st_gid == old.st_gid)
        return 0;
    return fchown(fd, old.st_uid, old.st_gid) == 0 ? 0 : errno;
}

} // namespace

bool RefusesRemoval(const String& path) {
#ifdef STATX_ATTR_APPEND
    struct statx info;
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MODE, &info) != 0)
        return false;
    const auto refusing = uint64_t(STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE);
    return (info.stx_attributes & info.stx_attributes_mask & refusing) != 0;
#else
    (void)path;
    return false;
#endif
}

bool MayFollowLink(const String& link, const struct stat& info) {
    if (info.st_uid == geteuid() || !LinksAreProtected())
        return true;
    struct stat folder;
    if (stat(FolderToOpen(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || folder.st_uid == info.st_uid;
}

bool MayReplaceByRename(const String& path, const struct stat& old) {
    if (old.st_nlink > 1 || RefusesRemoval(path) || RefusesRemoval(FolderToOpen(path)))
        return false;
    struct stat folder;
    if (stat(FolderToOpen(path).c_str(), &folder) != 0)
        return false;
    const uid_t user = geteuid();
    return !(folder.st_mode & S_ISVTX) || old.st_uid == user || folder.st_uid == user ||
           IsPrivileged();
}

int CarryOverMetadata(int fd, const String& path, const struct stat& old) {
    // In this order: a change of owner clears the set-user-ID bits, and an ACL
    // sets the mode's group bits to its mask, which the old mode holds too.
    if (const int error = CarryOverOwner(fd, old))
        return error;
    if (const int error = CarryOverAttributes(fd, path))
        return error;
    return fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

bool IsMetadataRefused(int error) {
    return error == EPERM || error == EACCES || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace qv
