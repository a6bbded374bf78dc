// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// What a save must know of the file it replaces beyond its bytes: who owns it,
// who may read it (its mode, its ACL), what else is attached to it (extended
// attributes), how many names it has, and whether its folder lets another file
// take its place. Part of the file layer (FileIO.h).

#include <qvcombobox/SysUtils.h>

#include <sys/stat.h>

namespace qv {

// Whether the system follows the symbolic link `link` (whose own status is
// `info`) for this user: where links are protected (fs.protected_symlinks, on
// by default), a link in a sticky folder that anyone may write to is followed
// only by the link's owner, or when the link belongs to the folder's owner.
bool MayFollowLink(const String& link, const struct stat& info);

// Whether the file or folder `path` refuses to lose a name: append-only or
// immutable. A system that cannot tell is taken as refusing nothing.
bool RefusesRemoval(const String& path);

// Whether a new file may take the place of `path` (whose status is `old`) by a
// rename, leaving nothing behind: not when the file has more names than this
// one (the others would keep the old bytes), not when its folder refuses
// removals (append-only or immutable) or it is so itself, and not in a sticky
// folder where this user owns neither it nor the folder.
bool MayReplaceByRename(const String& path, const struct stat& old);

// Gives the new file `fd` everything but its bytes that the file `path` (whose
// status is `old`) has: its owner and group, its extended attributes (the ACL
// is one of them) and no others, and its mode. Returns 0, or the errno value of
// what could not be given.
int CarryOverMetadata(int fd, const String& path, const struct stat& old);

// Whether `error`, from CarryOverMetadata, only means that this user may not
// give a new file what the old one has (another user's file, an attribute
// only a privileged process may set): the file is then rewritten in place.
bool IsMetadataRefused(int error);

} // namespace qv
