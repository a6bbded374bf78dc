// SPDX-License-Identifier: MIT
#include "private/FileIO.h"

#include "private/BlockHashes.h"
#include "private/FileLock.h"
#include "private/FileMetadata.h"
#include "private/PosixFile.h"
#include "private/RollbackJournal.h"
#include "private/TemporaryFile.h"
#include <qvcombobox/Exception.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

// Makes the writers of saves; only this file does.
class FileWriterAccess {
public:
    static FileWriter For(int fd, BlockHashes* hashes = nullptr) { return FileWriter(fd, hashes); }
};

namespace {

[[noreturn]] void RaiseOpenError(const String& fileName) {
    throw EFOpenError(Format(Msg::FOpenError, {fileName}));
}

bool IsUsableName(const String& fileName) {
    return !fileName.empty() && fileName.find('\0') == String::npos;
}

constexpr size_t MaxReadPart = size_t{16} << 20;

// Reads up to `size` bytes into `data` and sets `done` to how many it read,
// fewer only at the end of the file; false when a read fails.
bool ReadFully(int fd, char* data, size_t size, size_t& done) {
    done = 0;
    while (done < size) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return read(fd, data + done, std::min(size - done, size_t{1} << 30)); });
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return true;
}

bool WriteFully(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return write(fd, data + done, std::min(size - done, size_t{1} << 30)); });
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Writing past a file-size limit sends SIGXFSZ, which ends the process unless it
// is handled. Held blocked for one save, the write fails with EFBIG instead and
// the save reports it; the signal it raised is then taken off again.
class FileSizeSignalBlock {
public:
    FileSizeSignalBlock() {
        sigemptyset(&FSignal);
        sigaddset(&FSignal, SIGXFSZ);
        sigset_t pending;
        sigpending(&pending);
        FWasPending = sigismember(&pending, SIGXFSZ) == 1;
        pthread_sigmask(SIG_BLOCK, &FSignal, &FPrevious);
    }
    ~FileSizeSignalBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (!FWasPending && sigismember(&pending, SIGXFSZ) == 1) {
            const timespec now{0, 0};
            sigtimedwait(&FSignal, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr);
    }
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

private:
    sigset_t FSignal;
    sigset_t FPrevious;
    bool FWasPending = false;
};

// The target of the symbolic link `path`; false when it cannot be read.
bool ReadLink(const String& path, String& target) {
    for (size_t capacity = 256; capacity <= (size_t{1} << 20); capacity *= 4) {
        target.resize(capacity);
        const ssize_t n = readlink(path.c_str(), target.data(), capacity);
        if (n < 0)
            return false;
        if (size_t(n) < capacity) {
            target.resize(size_t(n));
            return true;
        }
    }
    return false;
}

// The end of the chain of symbolic links that starts at `fileName` (the name
// itself where it is none), whether or not that end exists yet. Each link is
// followed only where the system would follow it for this user; false for a
// chain that loops or a link that may not be followed.
bool ChainEnd(const String& fileName, String& path) {
    constexpr int MostLinks = 40; // as the system itself follows
    String target;
    path = fileName;
    for (int links = 0;; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        if (links == MostLinks || !MayFollowLink(path, info) || !ReadLink(path, target) ||
            target.empty())
            return false;
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
}

// The file a save replaces, so that a link is never replaced by a file of its
// own (ChainEnd); a chain that cannot be followed raises EFCreateError.
String ReplacedPath(const String& fileName) {
    String path;
    if (!ChainEnd(fileName, path))
        RaiseCreateError(fileName);
    return path;
}

// Makes sure the file can hold `size` bytes before any of them is written; a
// file system that cannot reserve room is taken as it is.
bool ReserveRoom(int fd, uint64_t size) {
    if (size == 0)
        return true;
#ifdef FALLOC_FL_KEEP_SIZE
    // The file keeps its size meanwhile: a reader still sees the old bytes only.
    if (RetryOnInterrupt([&] { return fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)); }) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS;
#else
    const int error = posix_fallocate(fd, 0, off_t(size));
    return error == 0 || error == EINVAL || error == EOPNOTSUPP;
#endif
}

} // namespace

namespace {

// Reads the open file `fd` as ReadWholeFile does, `size` being its size (0:
// one whose size the system does not know, read to its end).
String ReadOpenFile(int fd, size_t size, std::optional<char> end, const String& fileName) {
    // Read in growing parts, each looked through for the end byte. Room for the
    // whole file is taken once the first part holds none.
    const bool toEnd = size == 0;
    String data;
    bool ended = false;
    for (size_t part = size_t{64} << 10; toEnd || data.size() < size;
         part = std::min(part * 2, MaxReadPart)) {
        const size_t at = data.size(), wanted = toEnd ? part : std::min(part, size - at);
        OutOfMemoryAsInsertLineError([&] {
            if (at > 0 && data.capacity() < size)
                data.reserve(size);
            data.resize(at + wanted);
        });
        size_t got = 0;
        if (!ReadFully(fd, data.data() + at, wanted, got))
            throw EReadError(Msg::ReadError);
        data.resize(at + got);
        const void* found = end ? std::memchr(data.data() + at, *end, got) : nullptr;
        if (found) {
            data.resize(size_t(static_cast<const char*>(found) - data.data()));
            ended = true;
            break;
        }
        if (got < wanted)
            break; // the end of the file
    }
    // A file that ends sooner than its size said was cut while it was read.
    if (!ended && !toEnd && data.size() < size)
        throw EReadError(Format(Msg::FileChangedError, {fileName}));
    if (data.size() < data.capacity() / 2)
        OutOfMemoryAsInsertLineError([&] { data.shrink_to_fit(); });
    return data;
}

// Brings back the file that a save cut short left torn (RollbackJournal.h),
// under its write lock, before it is read; raises EFOpenError where it cannot.
void RecoverBeforeLoad(const String& fileName, const String& path) {
    const Descriptor file(RetryOnInterrupt(
        [&] { return open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    struct stat info;
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        WaitForLock(file.Get(), F_WRLCK) != 0 || !RecoverFile(file.Get(), path))
        RaiseOpenError(fileName);
}

} // namespace

String ReadWholeFile(const String& fileName, std::optional<char> end) {
    struct stat info;
    // Checked before opening too, so that no device or FIFO is ever opened.
    if (!IsUsableName(fileName) || stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseOpenError(fileName);
    for (int attempt = 0;; ++attempt) {
        Descriptor file(RetryOnInterrupt(
            [&] { return open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
        if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            WaitForLock(file.Get(), F_RDLCK) != 0)
            RaiseOpenError(fileName);
        // A save of this user's that was cut short is undone first; one whose
        // journal another save holds is read as it is, at the third try.
        String path;
        if (attempt < 2 && ChainEnd(fileName, path) && HasJournal(path, info)) {
            file.Reset(-1); // its read lock would keep the recovery waiting
            RecoverBeforeLoad(fileName, path);
            continue;
        }
        // Its size once no save of this library changes it.
        if (fstat(file.Get(), &info) != 0)
            RaiseOpenError(fileName);
        return ReadOpenFile(file.Get(), size_t(info.st_size), end, fileName);
    }
}

bool FileWriter::MakeRoom(size_t size) {
    Flush();
    if (size > MaxCapacity)
        return false;
    if (FCapacity < MaxCapacity) {
        size_t capacity = std::max(FCapacity * 2, FirstCapacity);
        while (capacity < size)
            capacity *= 2;
        FBuffer.reset(new char[std::min(capacity, MaxCapacity)]);
        FCapacity = std::min(capacity, MaxCapacity);
    }
    return true;
}

bool FileWriter::Store(std::string_view bytes) {
    if (FFd >= 0)
        return WriteFully(FFd, bytes.data(), bytes.size());
    if (FHashes)
        FHashes->Add(bytes);
    return true;
}

void FileWriter::Spill(std::string_view bytes) {
    if (char* room = Room(bytes.size())) {
        std::memcpy(room, bytes.data(), bytes.size());
        Advance(bytes.size());
        return;
    }
    if (!Store(bytes))
        throw EWriteError(Msg::WriteError);
    FWritten += bytes.size();
}

void FileWriter::Flush() {
    if (FUsed > 0 && !Store(std::string_view(FBuffer.get(), FUsed)))
        throw EWriteError(Msg::WriteError);
    FWritten += FUsed;
    FUsed = 0;
}

void ReplaceFile(const String& fileName, const char* data, size_t size) {
    ReplaceFile(fileName, [&](FileWriter& file) { file.Write(std::string_view(data, size)); });
}

namespace {

// Writes what `produce` makes to the open file, then makes sure it reached the
// disk; false when any of it did not.
bool WriteAndSync(int fd, const std::function<void(FileWriter&)>& produce) {
    const FileSizeSignalBlock signalBlock;
    FileWriter writer = FileWriterAccess::For(fd);
    produce(writer);
    writer.Flush();
    return RetryOnInterrupt([&] { return fdatasync(fd); }) == 0 || errno == EINVAL;
}

// The number of bytes `produce` makes, made without writing them anywhere and
// given to `hashes`.
uint64_t SizeOf(const std::function<void(FileWriter&)>& produce, BlockHashes& hashes) {
    FileWriter counter = FileWriterAccess::For(-1, &hashes);
    produce(counter);
    counter.Flush();
    return counter.Written();
}

bool IsReadable(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDWR;
}

// Where no file can be made beside it, the file itself (`file`, open and
// write-locked; `info` its status) is rewritten. The bytes are made once
// first: a producer that refuses them fails with the file untouched. Then the
// old bytes are copied aside (RollbackJournal.h), so that a failure or a kill
// at any point leaves the old file or the new one, whole, once the journal is
// played back; the new size is reserved, so that a full disk mostly fails
// before anything changes; and only then is the first byte overwritten.
void RewriteInPlace(const SaveTarget& target, Descriptor& file, const struct stat& info,
                    const std::function<void(FileWriter&)>& produce) {
    // Without the right to read it, nothing could bring its bytes back.
    if (!IsReadable(file.Get()))
        RaiseCreateError(target.fileName);
    BlockHashes hashes;
    const uint64_t size = SizeOf(produce, hashes);
    const FileSizeSignalBlock signalBlock;
    RollbackJournal journal(file.Get(), target, info, size, hashes.Finish());
    if (!ReserveRoom(file.Get(), size)) {
        journal.Finish();
        throw EWriteError(Msg::WriteError);
    }
    bool stored = false;
    try {
        stored = WriteAndSync(file.Get(), [&](FileWriter& writer) {
            produce(writer);
            writer.Flush();
            if (RetryOnInterrupt([&] { return ftruncate(file.Get(), off_t(size)); }) != 0)
                throw EWriteError(Msg::WriteError);
        });
    } catch (...) {
        journal.RollBack();
        throw;
    }
    if (!stored) {
        journal.RollBack();
        throw EWriteError(Msg::WriteError);
    }
    // The write cleared the set-ID bits where its user is not root; the file's
    // owner may give them back.
    if ((info.st_mode & (S_ISUID | S_ISGID)) != 0)
        fchmod(file.Get(), info.st_mode & 07777);
    journal.Finish();
}

// Whether the new file got what a step of CarriedMetadata gives: false when
// this user may not give it that (the old file is then rewritten in place).
bool Carried(int error, const SaveTarget& target) {
    if (IsMetadataRefused(error))
        return false;
    if (error != 0)
        RaiseSaveError(error, target.fileName);
    return true;
}

// Saves through a new file beside the old one that takes its place. False,
// with the old file untouched, when the new file cannot have all that the old
// one has but its bytes (its owner, its group, its flags, its attributes, its
// mode), or cannot be made beside it for want of a right: the old file is then
// rewritten in place. What may be refused is tried before the data is written,
// where it can be. A replacing file is its saver's alone (0600) until its data
// is in and it has the old one's owner, group, ACL and mode; a file that is
// new is made as it stays.
bool ReplaceByNewFile(const SaveTarget& target, const struct stat* old,
                      const std::function<void(FileWriter&)>& produce) {
    TemporaryFile temporary(target.path, old ? 0600 : 0666);
    if (!temporary.Made()) {
        if (!old)
            RaiseCreateError(target.fileName);
        if (!IsMissingRight(temporary.Error()))
            RaiseSaveError(temporary.Error(), target.fileName);
        return false;
    }
    std::optional<CarriedMetadata> metadata;
    if (old && !Carried(metadata.emplace(target.path, *old).BeforeData(temporary.Fd()), target))
        return false;
    int afterData = 0;
    const bool stored = WriteAndSync(temporary.Fd(), [&](FileWriter& writer) {
        produce(writer);
        writer.Flush();
        if (metadata)
            afterData = metadata->AfterData(temporary.Fd());
    });
    if (!stored)
        throw EWriteError(Msg::WriteError);
    if (!Carried(afterData, target))
        return false;
    temporary.Commit(target, old != nullptr);
    return true;
}

} // namespace

namespace {

// Opens the file a save replaces (for reading too where it may) and waits for
// its write lock, so that no other save or load of it runs meanwhile. False
// when the name no longer leads to it by then (another save replaced it, or
// it is gone): the save then starts again.
bool HoldForSave(const SaveTarget& target, const LockDeadline& deadline, Descriptor& file,
                 struct stat& info) {
    const int flags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    file.Reset(RetryOnInterrupt([&] { return open(target.path.c_str(), O_RDWR | flags); }));
    if (file.Get() < 0 && errno != ENOENT)
        file.Reset(RetryOnInterrupt([&] { return open(target.path.c_str(), O_WRONLY | flags); }));
    if (file.Get() < 0 && errno == ENOENT)
        return false;
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        WaitForLock(file.Get(), F_WRLCK, deadline) != 0)
        RaiseCreateError(target.fileName);
    struct stat named;
    return stat(target.path.c_str(), &named) == 0 && SameFile(named, info);
}

// The new file has its name: the folder is synced and what dead saves left
// beside it goes.
void FinishNewFile(const String& path) {
    const bool synced = SyncFolder(path);
    RemoveAbandonedTemporaries(path);
    if (!synced)
        throw EWriteError(Msg::WriteError);
}

} // namespace

void ReplaceFile(const String& fileName, const std::function<void(FileWriter&)>& produce) {
    if (!IsUsableName(fileName))
        RaiseCreateError(fileName);
    // Tried again while other saves replace the file as this one waits for it.
    const LockDeadline deadline;
    for (;;) {
        const SaveTarget target{fileName, ReplacedPath(fileName)};
        const String& path = target.path;
        struct stat old;
        if (stat(path.c_str(), &old) != 0) {
            // Only a file that is not there is made anew.
            if (errno != ENOENT)
                RaiseSaveError(errno, fileName);
            ReplaceByNewFile(target, nullptr, produce);
            FinishNewFile(path);
            return;
        }
        if (!S_ISREG(old.st_mode) || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            RaiseCreateError(fileName);
        Descriptor file(-1);
        if (!HoldForSave(target, deadline, file, old)) {
            if (deadline.Passed())
                RaiseCreateError(fileName);
            continue;
        }
        // A save of this user's that was cut short is undone first.
        if (!RecoverFile(file.Get(), path) || fstat(file.Get(), &old) != 0)
            throw EWriteError(Msg::WriteError);
        if (!MayReplaceByRename(path, old) || !ReplaceByNewFile(target, &old, produce)) {
            RewriteInPlace(target, file, old, produce);
            return;
        }
        FinishNewFile(path);
        return;
    }
}

} // namespace qv
