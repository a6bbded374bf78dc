// SPDX-License-Identifier: MIT
#include "FileIO.h"

#include "Exception.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

// Makes the writers of saves; only this file does.
class TFileWriterAccess {
public:
    static TFileWriter For(int fd) { return TFileWriter(fd); }
};

namespace {

[[noreturn]] void RaiseOpenError(const String& fileName) {
    throw EFOpenError(Format(Msg::FOpenError, {fileName}));
}

[[noreturn]] void RaiseCreateError(const String& fileName) {
    throw EFCreateError(Format(Msg::FCreateError, {fileName}));
}

bool IsUsableName(const String& fileName) {
    return !fileName.empty() && fileName.find('\0') == String::npos;
}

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

constexpr size_t MaxReadPart = size_t{16} << 20;

// Reads up to `size` bytes; fewer only at the end of the file.
size_t ReadFully(int fd, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return read(fd, data + done, std::min(size - done, size_t{1} << 30)); });
        if (n < 0)
            throw EReadError(Msg::ReadError);
        if (n == 0)
            break;
        done += size_t(n);
    }
    return done;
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

// The folder part of a path, with its final "/" ("" for a bare name), and the
// rest.
String FolderOf(const String& path) {
    const size_t slash = path.rfind('/');
    return slash == String::npos ? String() : path.substr(0, slash + 1);
}

// The folder of a path as the system opens it: "." for a bare name.
String FolderToOpen(const String& path) {
    const String folder = FolderOf(path);
    return folder.empty() ? String(".") : folder;
}

String BaseOf(const String& path) {
    const size_t slash = path.rfind('/');
    return slash == String::npos ? path : path.substr(slash + 1);
}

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

// The file a save replaces: the name itself, or the end of the chain of symbolic
// links that starts there, whether or not that end exists yet, so that a link is
// never replaced by a file of its own. A chain that loops raises EFCreateError.
String ReplacedPath(const String& fileName) {
    constexpr int MostLinks = 40; // as the system itself follows
    String path = fileName, target;
    for (int links = 0;; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        if (links == MostLinks || !ReadLink(path, target) || target.empty())
            RaiseCreateError(fileName);
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
}

// The storage itself refused: no room, no inode, a quota, a failing device.
bool IsStorageFault(int error) {
    return error == ENOSPC || error == EDQUOT || error == EIO || error == EFBIG;
}

// Only a folder its user may not write to makes a save fall back to rewriting
// the file in place.
bool IsMissingRight(int error) {
    return error == EACCES || error == EPERM;
}

// How the names of the temporary files for the file `base` begin.
String TemporaryPrefix(const String& base) {
    String prefix(1, '.');
    prefix.append(base, 0, 200).push_back('.');
    return prefix;
}

// The name of a temporary file for `path`: hidden, beside it, naming the process
// that made it, so that a later save can tell what a dead process left.
String TemporaryName(const String& path) {
    static std::atomic<unsigned> counter{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    return FolderOf(path) + TemporaryPrefix(BaseOf(path)) + IntToStr(int(getpid())) + "-" +
           IntToStr(int(counter++)) + "-" + IntToStr(int(tick & 0xFFFFFF));
}

// The process that made the temporary file `name` for the file `base`, or 0
// when `name` is no such file.
pid_t TemporaryOwner(const String& name, const String& base) {
    const String prefix = TemporaryPrefix(base);
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    size_t at = prefix.size();
    pid_t pid = 0;
    int dashes = 0, digits = 0;
    for (; at < name.size(); ++at) {
        const char c = name[at];
        if (c == '-' && digits > 0) {
            ++dashes;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 9) {
            if (dashes == 0)
                pid = pid * 10 + (c - '0');
            ++digits;
        } else {
            return 0;
        }
    }
    return dashes == 2 && digits > 0 ? pid : 0;
}

// Removes the temporary files for `path` that processes which have ended left
// beside it (killed during a save, or the machine stopped), where they are this
// user's own regular files.
void RemoveStaleTemporaries(const String& path) {
    const String folder = FolderOf(path), base = BaseOf(path);
    struct CloseFolder {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    const std::unique_ptr<DIR, CloseFolder> dir(opendir(FolderToOpen(path).c_str()));
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get())) {
        const String name = entry->d_name;
        const pid_t owner = TemporaryOwner(name, base);
        if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info;
        const String stale = folder + name;
        if (lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlink(stale.c_str());
    }
}

// Makes the folder's latest changes (a rename, a new name) reach the disk.
// False when they may not have; a folder its user may not read, or a file
// system that cannot sync one, is taken as it is.
bool SyncFolder(const String& path) {
    const String folder = FolderToOpen(path);
    const Descriptor dir(
        RetryOnInterrupt([&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dir.Get() < 0)
        return IsMissingRight(errno);
    return RetryOnInterrupt([&] { return fsync(dir.Get()); }) == 0 || errno == EINVAL;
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

// A new file beside `path` that has no name until Commit gives it the name
// `path`; where the system has no unnamed files, a hidden file beside it that is
// removed again unless Commit is reached.
class TemporaryFile {
public:
    // Made with `mode` (less the umask), so that it is never readable by more
    // users than the file it replaces.
    TemporaryFile(const String& path, mode_t mode) {
        if (!OpenUnnamed(path, mode))
            OpenNamed(path, mode);
    }
    ~TemporaryFile() {
        if (!FName.empty())
            unlink(FName.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Made() const { return FFile.Get() >= 0; }
    // Why it could not be made (an errno value).
    int Error() const { return FError; }
    int Fd() const { return FFile.Get(); }

    // Gives the finished, synced file the name `path`, replacing the file of that
    // name at once. Raises EWriteError when the storage fails and EFCreateError
    // when the name cannot be taken.
    void Commit(const String& path, const String& fileName) {
        if (FName.empty())
            LinkUnnamed(path, fileName);
        if (!FFile.Close())
            throw EWriteError(Msg::WriteError);
        if (rename(FName.c_str(), path.c_str()) != 0)
            RaiseSaveError(errno, fileName);
        FName.clear(); // it is the file now
    }

    // The error for a save that could not go on after `error`.
    [[noreturn]] static void RaiseSaveError(int error, const String& fileName) {
        if (IsStorageFault(error))
            throw EWriteError(Msg::WriteError);
        RaiseCreateError(fileName);
    }

private:
    bool OpenUnnamed(const String& path, mode_t mode) {
#ifdef O_TMPFILE
        // Linked in later through /proc, which must be there to do it.
        if (access("/proc/self/fd", X_OK) != 0)
            return false;
        const String folder = FolderToOpen(path);
        FFile.Reset(RetryOnInterrupt(
            [&] { return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); }));
        if (Made())
            return true;
        FError = errno;
        // Where the file system has no unnamed files, a named one is made instead.
        return !(FError == EOPNOTSUPP || FError == EISDIR || FError == EINVAL);
#else
        (void)path;
        (void)mode;
        return false;
#endif
    }

    void OpenNamed(const String& path, mode_t mode) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const String name = TemporaryName(path);
            FFile.Reset(RetryOnInterrupt(
                [&] { return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode); }));
            if (Made()) {
                FName = name;
                return;
            }
            FError = errno;
            if (FError != EEXIST)
                return;
        }
    }

    void LinkUnnamed(const String& path, const String& fileName) {
        const String self = "/proc/self/fd/" + IntToStr(FFile.Get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const String name = TemporaryName(path);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                FName = name;
                return;
            }
            if (errno != EEXIST)
                RaiseSaveError(errno, fileName);
        }
        RaiseCreateError(fileName);
    }

    Descriptor FFile{-1};
    String FName; // the name the file has; empty while it has none
    int FError = 0;
};

} // namespace

String ReadWholeFile(const String& fileName) {
    struct stat info;
    // Checked before opening too, so that no device or FIFO is ever opened.
    if (!IsUsableName(fileName) || stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseOpenError(fileName);
    const Descriptor file(RetryOnInterrupt(
        [&] { return open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseOpenError(fileName);
    // Read in growing parts, each looked through for a NUL: data that ends early
    // (a sparse file, a disk image) costs what it holds, not the file's size.
    // Room for the whole file is taken once the first part holds no NUL.
    const size_t size = size_t(info.st_size);
    String data;
    for (size_t part = size_t{64} << 10; data.size() < size;
         part = std::min(part * 2, MaxReadPart)) {
        const size_t at = data.size(), wanted = std::min(part, size - at);
        OutOfMemoryAsInsertLineError([&] {
            if (at > 0 && data.capacity() < size)
                data.reserve(size);
            data.resize(at + wanted);
        });
        const size_t got = ReadFully(file.Get(), data.data() + at, wanted);
        data.resize(at + got);
        if (const void* nul = std::memchr(data.data() + at, '\0', got)) {
            data.resize(size_t(static_cast<const char*>(nul) - data.data()));
            break;
        }
        if (got < wanted)
            break; // the file ended sooner than its size said
    }
    if (data.size() < data.capacity() / 2)
        OutOfMemoryAsInsertLineError([&] { data.shrink_to_fit(); });
    return data;
}

bool TFileWriter::MakeRoom(size_t size) {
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

void TFileWriter::Spill(std::string_view bytes) {
    if (char* room = Room(bytes.size())) {
        std::memcpy(room, bytes.data(), bytes.size());
        Advance(bytes.size());
        return;
    }
    if (FFd >= 0 && !WriteFully(FFd, bytes.data(), bytes.size()))
        throw EWriteError(Msg::WriteError);
    FWritten += bytes.size();
}

void TFileWriter::Flush() {
    if (FUsed > 0 && FFd >= 0 && !WriteFully(FFd, FBuffer.get(), FUsed))
        throw EWriteError(Msg::WriteError);
    FWritten += FUsed;
    FUsed = 0;
}

void ReplaceFile(const String& fileName, const char* data, size_t size) {
    ReplaceFile(fileName, [&](TFileWriter& file) { file.Write(std::string_view(data, size)); });
}

namespace {

// Writes what `produce` makes to the open file, then makes sure it reached the
// disk; false when any of it did not.
bool WriteAndSync(int fd, const std::function<void(TFileWriter&)>& produce) {
    const FileSizeSignalBlock signalBlock;
    TFileWriter writer = TFileWriterAccess::For(fd);
    produce(writer);
    writer.Flush();
    return RetryOnInterrupt([&] { return fdatasync(fd); }) == 0 || errno == EINVAL;
}

// The number of bytes `produce` makes, made without writing them anywhere.
uint64_t SizeOf(const std::function<void(TFileWriter&)>& produce) {
    TFileWriter counter = TFileWriterAccess::For(-1);
    produce(counter);
    counter.Flush();
    return counter.Written();
}

// Where no file can be made beside it, the file itself is rewritten, as saves
// did before they were atomic. The bytes are made once first: a producer that
// refuses them fails with the file untouched, and their size is reserved, so
// that a full disk fails before anything changes; a failure after that may
// leave it cut.
void RewriteInPlace(const String& fileName, const String& path,
                    const std::function<void(TFileWriter&)>& produce) {
    const uint64_t size = SizeOf(produce);
    Descriptor file(RetryOnInterrupt(
        [&] { return open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK); }));
    struct stat info;
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseCreateError(fileName);
    if (!ReserveRoom(file.Get(), size))
        throw EWriteError(Msg::WriteError);
    const bool stored = WriteAndSync(file.Get(), [&](TFileWriter& writer) {
        produce(writer);
        writer.Flush();
        const off_t end = lseek(file.Get(), 0, SEEK_CUR);
        if (end < 0 || RetryOnInterrupt([&] { return ftruncate(file.Get(), end); }) != 0)
            throw EWriteError(Msg::WriteError);
    });
    if (!stored || !file.Close())
        throw EWriteError(Msg::WriteError);
}

} // namespace

void ReplaceFile(const String& fileName, const std::function<void(TFileWriter&)>& produce) {
    if (!IsUsableName(fileName))
        RaiseCreateError(fileName);
    const String path = ReplacedPath(fileName);
    struct stat old;
    const bool replacing = stat(path.c_str(), &old) == 0;
    if (replacing &&
        (!S_ISREG(old.st_mode) || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
        RaiseCreateError(fileName);

    TemporaryFile temporary(path, replacing ? old.st_mode & 0777 : 0666);
    if (!temporary.Made()) {
        if (!replacing)
            RaiseCreateError(fileName);
        if (!IsMissingRight(temporary.Error()))
            TemporaryFile::RaiseSaveError(temporary.Error(), fileName);
        RewriteInPlace(fileName, path, produce);
        return;
    }
    if (replacing) {
        // Best effort: only a privileged process may hand a file to another owner.
        [[maybe_unused]] const int owned = fchown(temporary.Fd(), old.st_uid, old.st_gid);
        if (fchmod(temporary.Fd(), old.st_mode & 07777) != 0)
            TemporaryFile::RaiseSaveError(errno, fileName);
    }
    if (!WriteAndSync(temporary.Fd(), produce))
        throw EWriteError(Msg::WriteError);
    temporary.Commit(path, fileName);
    const bool synced = SyncFolder(path);
    RemoveStaleTemporaries(path);
    if (!synced)
        throw EWriteError(Msg::WriteError);
}

} // namespace qv
