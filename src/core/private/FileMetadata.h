// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// What a save must know of the file it replaces beyond its bytes: who owns it,
// who may read it (its mode, its ACL), what else is attached to it (extended
// attributes), how many names it has, and whether its folder lets another file
// take its place. Part of the file layer (FileIO.h).

#include <qvcombobox/SysUtils.h>

#include <utility>
#include <vector>

#include <sys/stat.h>

namespace qv {

// Whether the system follows the symbolic link `link` (whose own status is
// `info`) for this user: where links are protected (fs.protected_symlinks, on
// by default), a link in a sticky folder that anyone may write to is followed
// only by the link's owner, or when the link belongs to the folder's owner.
bool MayFollowLink(const String& link, const struct stat& info);

// Whether the file or folder `path` refuses to lose a name: append-only or
// immutable. A system that cannot tell is taken as refusing nothing; one
// whose answer fails (an I/O error) as refusing.
bool RefusesRemoval(const String& path);

// Whether a new file may take the place of `path` (whose status is `old`) by a
// rename, leaving nothing behind: not when the file has more names than this
// one (the others would keep the old bytes), not when its folder refuses
// removals (append-only or immutable) or it is so itself, and not in a sticky
// folder where this user owns neither it nor the folder.
bool MayReplaceByRename(const String& path, const struct stat& old);

// Gives a new file everything but its bytes that the file `path` (whose status
// is `old`) has, in two steps around the data, so that the new file is never
// open to more users than the old one, nor to any before its data is whole:
// the new file is made 0600 by its saver and written while it stays so.
//
// BeforeData gives it the owner and group, the inode flags that its owner may
// set (no-dump, no-atime, synchronous, compression, no-copy-on-write, data
// journaling; never immutable or append-only, whose files are rewritten in
// place, nor the flags the file system keeps itself), and the extended
// attributes that open it to nobody, and takes away those it was given that
// the old one lacks (an ACL inherited from its folder). It also tries the
// capabilities, so that a refusal comes before the data is written. AfterData
// gives it what would open it to others or what writing the data takes away
// again: the ACL, the capabilities, and the mode with its set-user-ID,
// set-group-ID and sticky bits; a mode that does not take is a refusal (a
// set-group-ID bit for a group its saver is not in).
//
// Each returns 0, or the errno value of what could not be given. What this
// user cannot see is not kept: `trusted.*` attributes, which only a privileged
// process lists.
class CarriedMetadata {
public:
    CarriedMetadata(const String& path, const struct stat& old) : FPath(path), FOld(old) {}
    int BeforeData(int fd);
    int AfterData(int fd);

private:
    String FPath;
    struct stat FOld;
    // The old file's attributes, read by BeforeData: name, value.
    std::vector<std::pair<String, String>> FAttributes;
};

// Whether `error`, from CarriedMetadata, only means that this user may not
// give a new file what the old one has (another user's file, an attribute
// or a flag only a privileged process may set, a file it may not read the
// flags of): the file is then rewritten in place.
bool IsMetadataRefused(int error);

} // namespace qv
