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
    // Closes now; false when the system reports a failure of the writes.
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return close(fd) == 0;
    }

private:
    int FFd;
};

// Reads up to `size` bytes; fewer only at the end of the file.
size_t ReadFully(int fd, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, data + done, std::min(size - done, size_t{1} << 30));
        if (n < 0 && errno == EINTR)
            continue;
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
        const ssize_t n = write(fd, data + done, std::min(size - done, size_t{1} << 30));
        if (n < 0 && errno == EINTR)
            continue;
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

// The file a save replaces: the target of a symbolic link, else the name itself.
String ReplacedPath(const String& fileName) {
    struct stat link;
    if (lstat(fileName.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return fileName;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(fileName.c_str(), nullptr),
                                                         &std::free);
    return resolved ? String(resolved.get()) : fileName;
}

// Makes a new, empty file beside `path` and sets `made` to its name; -1, with
// `made` empty, when none can be made.
int CreateBeside(const String& path, String& made) {
    const size_t slash = path.rfind('/');
    const String folder = slash == String::npos ? String() : path.substr(0, slash + 1);
    const String base = path.substr(slash == String::npos ? 0 : slash + 1).substr(0, 200);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        made = folder + "." + base + "." + IntToStr(int(getpid())) + "-" +
               IntToStr(int(counter++)) + "-" + IntToStr(int(tick & 0xFFFFFF));
        const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    made.clear(); // nothing of ours to remove
    return -1;
}

// A new, empty file beside `path`, removed again unless Keep() is called.
class TemporaryFile {
public:
    explicit TemporaryFile(const String& path) : FFile(CreateBeside(path, FPath)) {}
    ~TemporaryFile() {
        if (!FPath.empty() && !FKept)
            unlink(FPath.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Made() const { return !FPath.empty(); }
    Descriptor& File() { return FFile; }
    const String& Path() const { return FPath; }
    void Keep() { FKept = true; }

private:
    String FPath; // made before FFile
    Descriptor FFile;
    bool FKept = false;
};

} // namespace

String ReadWholeFile(const String& fileName) {
    struct stat info;
    // Checked before opening too, so that no device or FIFO is ever opened.
    if (!IsUsableName(fileName) || stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseOpenError(fileName);
    const Descriptor file(open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseOpenError(fileName);
    String data;
    TakingLines([&] { data.resize(size_t(info.st_size)); });
    data.resize(ReadFully(file.Get(), data.data(), data.size()));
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
    } else if (!WriteFully(FFd, bytes.data(), bytes.size())) {
        throw EWriteError(Msg::WriteError);
    }
}

void TFileWriter::Flush() {
    if (FUsed > 0 && !WriteFully(FFd, FBuffer.get(), FUsed))
        throw EWriteError(Msg::WriteError);
    FUsed = 0;
}

void ReplaceFile(const String& fileName, const char* data, size_t size) {
    ReplaceFile(fileName, [&](TFileWriter& file) { file.Write(std::string_view(data, size)); });
}

namespace {

// Writes what `produce` makes to the open file, then makes sure it reached the
// disk; false when any of it did not.
bool WriteAndSync(int fd, const std::function<void(TFileWriter&)>& produce, TFileWriter& writer) {
    const FileSizeSignalBlock signalBlock;
    produce(writer);
    writer.Flush();
    return fdatasync(fd) == 0 || errno == EINVAL;
}

// Where no file can be made beside it, the file itself is rewritten, as saves
// did before they were atomic: a failure may then leave it cut short.
void RewriteInPlace(const String& fileName, const String& path,
                    const std::function<void(TFileWriter&)>& produce) {
    Descriptor file(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    struct stat info;
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseCreateError(fileName);
    TFileWriter writer = TFileWriterAccess::For(file.Get());
    const bool stored = WriteAndSync(
        file.Get(),
        [&](TFileWriter& w) {
            produce(w);
            w.Flush();
            const off_t end = lseek(file.Get(), 0, SEEK_CUR);
            if (end < 0 || ftruncate(file.Get(), end) != 0)
                throw EWriteError(Msg::WriteError);
        },
        writer);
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

    TemporaryFile temporary(path);
    if (!temporary.Made()) {
        if (!replacing)
            RaiseCreateError(fileName);
        RewriteInPlace(fileName, path, produce);
        return;
    }
    if (replacing) {
        // Best effort: only a privileged process may hand a file to another owner.
        [[maybe_unused]] const int owned = fchown(temporary.File().Get(), old.st_uid, old.st_gid);
        fchmod(temporary.File().Get(), old.st_mode & 07777);
    }
    TFileWriter writer = TFileWriterAccess::For(temporary.File().Get());
    const bool stored = WriteAndSync(temporary.File().Get(), produce, writer);
    if (!temporary.File().Close() || !stored)
        throw EWriteError(Msg::WriteError);
    if (rename(temporary.Path().c_str(), path.c_str()) != 0)
        RaiseCreateError(fileName);
    temporary.Keep();
}

} // namespace qv
