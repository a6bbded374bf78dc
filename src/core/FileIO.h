#pragma once

// The one place that talks to the operating system about files (POSIX). File
// names are bytes and go to the system unchanged, so the file named is the file
// read or written, whatever its encoding.

#include "SysUtils.h"

#include <cstddef>

// The whole content of a regular file, at most its size at the moment it was
// opened. Anything else (a folder, a FIFO, a device), a missing or unreadable
// file and a name that holds a NUL byte raise EFOpenError "Cannot open file
// <name>"; a failing read raises EReadError "Stream read error".
String ReadWholeFile(const String& fileName);

// Replaces the file with `size` bytes from `data`, atomically: the bytes go to a
// new file beside it, reach the disk, and only then take the old file's name, so
// a reader sees the old file or the new one, whole. A replaced file keeps its
// permission bits (and, where allowed, its owner); a symbolic link is followed.
// Raises EFCreateError "Cannot create file <name>" when the file cannot be made
// (no right, a missing folder, an existing file that is no regular file) and
// EWriteError "Stream write error" when the bytes cannot all be stored (a full
// disk, a file-size limit); either way an existing file stays as it was and no
// temporary file is left behind.
void ReplaceFile(const String& fileName, const char* data, size_t size);
