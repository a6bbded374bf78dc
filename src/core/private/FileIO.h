// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The one place that talks to the operating system about files (POSIX). File
// names are bytes and go to the system unchanged, so the file named is the file
// read or written, whatever its encoding.

#include <qvcombobox/SysUtils.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace qv {

class BlockHashes;

// The content of a regular file, at most its size once no save of this library
// changes it (the whole of it where its size reads 0, as in /proc), and with
// `end` only up to the first `end` byte: nothing after that byte is read, so
// data that ends early (a sparse file, a disk image) costs what it holds, not
// the file's size. A save of this user's that was cut short in the middle of
// a rewrite in place is undone first (RollbackJournal.h). Anything else (a
// folder, a FIFO, a device), a missing or unreadable file, one that another
// save holds for longer than a few seconds, and a name that holds a NUL byte
// raise EFOpenError "Cannot open file <name>"; a failing read raises EReadError
// "Stream read error", and a file cut while it is read EReadError "File <name>
// changed while it was read".
String ReadWholeFile(const String& fileName, std::optional<char> end = std::nullopt);

// Replaces the file with `size` bytes from `data`, atomically: the bytes go to a
// new file beside it that has no name until they have reached the disk; only
// then does it take the old file's name, and the folder is synced too, so that a
// reader sees the old file or the new one, whole, and a save that returned
// survives a crash. A process killed during a save leaves no file behind (where
// the system offers unnamed files; elsewhere the next save of the same file
// removes what a dead save left: see TemporaryFile.h). The new file gets all
// that the replaced one has besides its bytes: owner, group, mode, ACL and
// extended attributes (FileMetadata.h). A symbolic link is followed to its
// target, as the system would follow it for this user, and the target is made
// where it does not exist yet.
// Raises EFCreateError "Cannot create file <name>" when the file cannot be made
// (no right, a missing folder, a link that loops or may not be followed, an
// existing file that is no regular file) and EWriteError "Stream write error"
// when the bytes cannot all be stored (a full disk, no free inode, a quota, a
// file-size limit, an I/O error); either way an existing file stays as it was
// and no temporary file is left behind.
// Where a new file cannot take the old one's place with all it has (no right
// to write the folder, another user's file, an attribute this user may not
// set, a second hard link, a folder that refuses removals or a sticky one) but
// the file itself may be written, the file is rewritten in place: the bytes are
// first made once without being written (so that a producer that refuses them
// fails before the file is touched), then the old bytes are copied aside into
// a journal (RollbackJournal.h), the new size is reserved on the disk, and only
// then is the first byte overwritten. A failure after that puts the old bytes
// back before it is raised; a kill leaves the journal, from which the next
// load or save brings the file back.
// A save holds a write lock on the file it replaces (FileLock.h), so that two
// saves of one file run one after the other; one that waits more than a few
// seconds raises EFCreateError.
void ReplaceFile(const String& fileName, const char* data, size_t size);

// Gathers the bytes of a save in a buffer of its own and hands them to the new
// file whenever it fills, so that a save of any size needs no more memory than
// that buffer: it starts at 4 KiB and grows, for large saves, up to 1 MiB. Raises
// EWriteError "Stream write error" when the file takes fewer bytes than it is
// given.
class FileWriter {
public:
    void Write(std::string_view bytes) {
        if (bytes.size() > FCapacity - FUsed) {
            Spill(bytes);
        } else if (!bytes.empty()) { // an empty view may have no data pointer at all
            std::memcpy(FBuffer.get() + FUsed, bytes.data(), bytes.size());
            FUsed += bytes.size();
        }
    }
    // `size` bytes of the buffer to fill in place, then Advance(size); null when
    // `size` is more than the buffer can hold (Write such bytes instead).
    char* Room(size_t size) {
        if (size > FCapacity - FUsed && !MakeRoom(size))
            return nullptr;
        return FBuffer.get() + FUsed;
    }
    void Advance(size_t size) { FUsed += size; }

    // Hands what the buffer holds to the file.
    void Flush();
    // How many bytes have been handed to the file so far.
    uint64_t Written() const { return FWritten; }
    // Whether the bytes go to a file: false while a save in place first makes
    // them only to count them.
    bool ToFile() const { return FFd >= 0; }

private:
    friend class FileWriterAccess;
    // With no file (-1), it only counts the bytes, and gives them to `hashes`
    // where there are any.
    explicit FileWriter(int fd, BlockHashes* hashes = nullptr) : FFd(fd), FHashes(hashes) {}
    // Hands `bytes` to the file, or to the hashes; false when the file took
    // fewer.
    bool Store(std::string_view bytes);
    // Flushes the buffer and grows it if it has filled; false when `size` bytes
    // still do not fit.
    bool MakeRoom(size_t size);
    void Spill(std::string_view bytes);

    static constexpr size_t FirstCapacity = 4096, MaxCapacity = 1 << 20;
    int FFd;
    BlockHashes* FHashes;
    std::unique_ptr<char[]> FBuffer;
    size_t FCapacity = 0, FUsed = 0;
    uint64_t FWritten = 0;
};

// As above, with the bytes that `produce` writes, in order. An error that
// `produce` raises leaves the file as it was, too.
void ReplaceFile(const String& fileName, const std::function<void(FileWriter&)>& produce);

} // namespace qv
