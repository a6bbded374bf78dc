// SPDX-License-Identifier: MIT
#include "private/FileMetadata.h"

#include "private/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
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

// Attributes that open the file to more users than its mode does, or that
// the system takes away when the file is written: given once the data is in.
bool IsGivenAfterData(const String& name) {
    return name == "system.posix_acl_access" || name == "security.capability";
}

// The capabilities are given before the data too, only to learn early whether
// this user may: writing takes them away again.
bool IsTriedBeforeData(const String& name) {
    return name == "security.capability";
}

// Gives `fd` the attribute, unless it holds that value already (a security
// label inherited from its folder, which this user could not set).
int GiveAttribute(int fd, const String& name, const String& value) {
    String present;
    if (ReadAttributeBytes(
            [&](char* to, size_t size) { return fgetxattr(fd, name.c_str(), to, size); },
            present) == 0 &&
        present == value)
        return 0;
    return fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

// Reads the names and values of the attributes of `path`.
int ReadAttributes(const String& path, std::vector<std::pair<String, String>>& attributes) {
    NameList names;
    if (const int error = ReadNames(path, -1, names))
        return error;
    String value;
    return ForEachName(names, [&](const char* name) {
        const int error = ReadAttributeBytes(
            [&](char* to, size_t size) { return lgetxattr(path.c_str(), name, to, size); }, value);
        if (error == ENODATA)
            return 0; // it went meanwhile
        if (error == 0)
            attributes.emplace_back(name, value);
        return error;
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

#ifdef FS_IOC_GETFLAGS
// The inode flags a save carries over: those that the file's owner may set
// (data journaling: a privileged process) and that say how its data is stored
// or kept. Immutable and append-only files are rewritten in place, and the
// file system sets the rest itself (extents, inline data, encryption).
constexpr int CarriedFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                             FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL |
                             FS_NOCOW_FL;

// A file system without inode flags has none.
int ReadFlags(int fd, int& flags) {
    flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        return 0;
    flags = 0;
    return errno == ENOTTY || errno == ENOTSUP || errno == EINVAL || errno == ENOSYS ? 0 : errno;
}

// Only an open file tells its flags: the old one is opened to read, which
// this user may not do with every file it may write (then a refusal).
int CarryOverFlags(int fd, const String& path) {
    const Descriptor old(RetryOnInterrupt([&] {
        return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }));
    if (old.Get() < 0)
        return errno;
    int oldFlags, freshFlags;
    if (const int error = ReadFlags(old.Get(), oldFlags))
        return error;
    if (const int error = ReadFlags(fd, freshFlags))
        return error;
    int wanted = (freshFlags & ~CarriedFlags) | (oldFlags & CarriedFlags);
    if (wanted == freshFlags)
        return 0;
    return ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0 ? 0 : errno;
}
#else
int CarryOverFlags(int, const String&) {
    return 0;
}
#endif

} // namespace

bool RefusesRemoval(const String& path) {
#ifdef STATX_ATTR_APPEND
    struct statx info;
    // A system without statx cannot tell, and a missing file refuses nothing;
    // one that fails to answer (an I/O error) is taken as refusing, so that no
    // save leaves there a name it could not take away again.
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MODE, &info) != 0)
        return !(errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOENT ||
                 errno == ENOTDIR);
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

int CarriedMetadata::BeforeData(int fd) {
    if (const int error = CarryOverOwner(fd, FOld))
        return error;
    if (const int error = CarryOverFlags(fd, FPath))
        return error;
    if (const int error = ReadAttributes(FPath, FAttributes))
        return error;
    NameList fresh;
    if (const int error = ReadNames(FPath, fd, fresh))
        return error;
    const int removed = ForEachName(fresh, [&](const char* name) {
        const bool kept =
            std::any_of(FAttributes.begin(), FAttributes.end(),
                        [&](const auto& attribute) { return attribute.first == name; });
        return kept || fremovexattr(fd, name) == 0 || errno == ENODATA ? 0 : errno;
    });
    if (removed != 0)
        return removed;
    for (const auto& [name, value] : FAttributes)
        if (!IsGivenAfterData(name) || IsTriedBeforeData(name))
            if (const int error = GiveAttribute(fd, name, value))
                return error;
    return 0;
}

int CarriedMetadata::AfterData(int fd) {
    // The ACL sets the mode's group bits to its mask, which the old mode holds
    // too; the mode then adds its set-ID bits, which a write would have cleared.
    for (const auto& [name, value] : FAttributes)
        if (IsGivenAfterData(name))
            if (const int error = GiveAttribute(fd, name, value))
                return error;
    const mode_t mode = FOld.st_mode & 07777;
    struct stat given;
    if (fchmod(fd, mode) != 0 || fstat(fd, &given) != 0)
        return errno;
    // The system drops a set-group-ID bit it will not give, without a word.
    return (given.st_mode & 07777) == mode ? 0 : EPERM;
}

bool IsMetadataRefused(int error) {
    return error == EPERM || error == EACCES || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace qv
