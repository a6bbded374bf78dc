// SPDX-License-Identifier: MIT
#include "private/RollbackJournal.h"

#include "private/BlockHashes.h"
#include "private/FileLock.h"
#include "private/FileMetadata.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

constexpr uint64_t Page = BlockHashes::BlockSize;
constexpr size_t CopyPart = size_t{1} << 20;
constexpr char Magic[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '1', '\n'};

// The first bytes of a journal; the old bytes follow, then the new blocks'
// fingerprints.
struct Header {
    char magic[8];
    uint64_t inode, oldSize, newSize, pageSize, pages, reserved, check;
};
static_assert(sizeof(Header) == 64);

uint64_t CheckOf(const Header& header) {
    return BlockHashes::Of(
        std::string_view(reinterpret_cast<const char*>(&header), offsetof(Header, check)));
}

uint64_t PagesOf(uint64_t size) {
    return (size + Page - 1) / Page;
}

bool ReadAt(int fd, char* to, size_t size, uint64_t at, size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n =
            RetryOnInterrupt([&] { return pread(fd, to + got, size - got, off_t(at + got)); });
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return true;
}

bool WriteAt(int fd, const char* from, size_t size, uint64_t at) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return pwrite(fd, from + done, size - done, off_t(at + done)); });
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool Sync(int fd) {
    return RetryOnInterrupt([&] { return fdatasync(fd); }) == 0 || errno == EINVAL;
}

// --- where journals are -------------------------------------------------------

String InodeName(const struct stat& info) {
    // Appended in turn: GCC 12's -O3 warns of an overlap that "/" + std::string
    // cannot have (-Wrestrict), which -Werror makes an error.
    String name = "/";
    name += std::to_string(uint64_t(info.st_dev));
    name += '-';
    name += std::to_string(uint64_t(info.st_ino));
    name += ".qvjournal";
    return name;
}

String StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return String(state) + "/qvcombobox";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return String(home) + "/.local/state/qvcombobox";
    return {};
}

String TmpFolder() {
    return "/tmp/qvcombobox-" + std::to_string(uint64_t(geteuid()));
}

// The places of the journal of the file at `path`, in the order one is made.
std::vector<String> Places(const String& path, const struct stat& info) {
    std::vector<String> places{FolderOf(path) + '.' + BaseOf(path).substr(0, 200) + ".qvjournal"};
    if (const String state = StateFolder(); !state.empty())
        places.push_back(state + InodeName(info));
    places.push_back(TmpFolder() + InodeName(info));
    return places;
}

// A folder of this user's own that nobody else may write to, made where it is
// missing (with the folders above it).
bool MakeOwnFolder(const String& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const String part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == String::npos)
            break;
    }
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 022) == 0;
}

// Whether the place may hold a new journal: beside the file only where the
// folder lets a name go again; elsewhere in a folder of this user's own.
bool MayHoldJournal(const String& place, bool beside) {
    const String folder = FolderToOpen(place);
    return beside ? !RefusesRemoval(folder) : MakeOwnFolder(folder);
}

bool IsOwnJournal(const String& place) {
    struct stat info;
    return lstat(place.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

void Remove(const String& place) {
    if (unlink(place.c_str()) == 0)
        SyncFolder(place);
}

// --- reading one ----------------------------------------------------------------

struct Journal {
    int fd;
    Header header;
    std::vector<uint64_t> hashes;
};

bool ReadJournal(int fd, Journal& journal) {
    journal.fd = fd;
    Header& header = journal.header;
    size_t got = 0;
    struct stat info;
    if (!ReadAt(fd, reinterpret_cast<char*>(&header), sizeof header, 0, got) ||
        got != sizeof header || std::memcmp(header.magic, Magic, sizeof Magic) != 0 ||
        header.check != CheckOf(header) || header.pageSize != Page ||
        header.pages != PagesOf(header.newSize) || fstat(fd, &info) != 0 ||
        uint64_t(info.st_size) != sizeof header + header.oldSize + 8 * header.pages)
        return false;
    journal.hashes.resize(header.pages);
    const size_t bytes = 8 * header.pages;
    return ReadAt(fd, reinterpret_cast<char*>(journal.hashes.data()), bytes,
                  sizeof header + header.oldSize, got) &&
           got == bytes;
}

// The part of the old file at `at`, `size` bytes of it at most.
bool ReadOld(const Journal& journal, uint64_t at, uint64_t size, String& part) {
    part.resize(
        size_t(std::min(size, journal.header.oldSize - std::min(at, journal.header.oldSize))));
    size_t got = 0;
    return ReadAt(journal.fd, part.data(), part.size(), sizeof(Header) + at, got) &&
           got == part.size();
}

// The part of the file at `at`, as much of `size` bytes as it holds.
bool ReadPart(int fd, uint64_t at, uint64_t size, String& part) {
    part.resize(size_t(size));
    size_t got = 0;
    if (!ReadAt(fd, part.data(), part.size(), at, got))
        return false;
    part.resize(got);
    return true;
}

// The page at `at` of a part, as much of it as the part holds.
std::string_view PageOf(const String& part, uint64_t at) {
    return std::string_view(part).substr(std::min(size_t(at), part.size()), size_t(Page));
}

enum class State { Committed, Torn, Foreign, Unreadable };

// What the file is, page by page, against the journal: the new bytes whole, a
// rewrite or a rollback cut short (each page old or new, one at most neither:
// the one a write was in when it stopped), or something else.
State StateOf(int fd, const Journal& journal) {
    struct stat info;
    if (fstat(fd, &info) != 0)
        return State::Unreadable;
    const uint64_t size = uint64_t(info.st_size), oldSize = journal.header.oldSize,
                   newSize = journal.header.newSize;
    String part, old;
    uint64_t neither = 0;
    bool allNew = size == newSize;
    for (uint64_t at = 0; at < size; at += CopyPart) {
        if (!ReadPart(fd, at, std::min<uint64_t>(CopyPart, size - at), part) ||
            !ReadOld(journal, at, CopyPart, old))
            return State::Unreadable;
        for (uint64_t in = 0; in < part.size(); in += Page) {
            const std::string_view page = PageOf(part, in);
            const uint64_t where = at + in;
            const bool isNew = where < newSize && page.size() == std::min(Page, newSize - where) &&
                               BlockHashes::Of(page) == journal.hashes[where / Page];
            const bool isOld = !isNew && where < oldSize &&
                               page.size() == std::min(Page, oldSize - where) &&
                               page == PageOf(old, in);
            allNew &= isNew;
            neither += !isNew && !isOld;
        }
    }
    if (allNew)
        return State::Committed;
    return neither <= 1 ? State::Torn : State::Foreign;
}

// Puts the old bytes back: the new ones past the old end go first, then what
// differs in each part, from the last part to the first. Whole pages are
// written, so that the file stays in a state StateOf takes for torn whenever
// this is cut short.
bool Restore(int fd, const Journal& journal) {
    const uint64_t oldSize = journal.header.oldSize;
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    if (uint64_t(info.st_size) > oldSize &&
        RetryOnInterrupt([&] { return ftruncate(fd, off_t(oldSize)); }) != 0)
        return false;
    String old, part;
    for (uint64_t parts = (oldSize + CopyPart - 1) / CopyPart; parts > 0; --parts) {
        const uint64_t at = (parts - 1) * CopyPart;
        if (!ReadOld(journal, at, CopyPart, old) || !ReadPart(fd, at, old.size(), part))
            return false;
        // The pages from the first that differs to the last that does.
        size_t first = old.size(), last = 0;
        for (size_t in = 0; in < old.size(); in += Page)
            if (PageOf(part, in) != PageOf(old, in)) {
                first = std::min(first, in);
                last = std::min(old.size(), in + size_t(Page));
            }
        if (first < last && !WriteAt(fd, old.data() + first, last - first, at + first))
            return false;
    }
    return Sync(fd);
}

// --- making one -------------------------------------------------------------------

// Copies `size` bytes of `from` to `to` after the header, in the kernel where
// it can (a reflink or an in-kernel copy), else through a buffer.
bool CopyOldBytes(int from, int to, uint64_t size) {
    loff_t in = 0, out = sizeof(Header);
    while (uint64_t(in) < size) {
        const ssize_t n = RetryOnInterrupt([&] {
            return copy_file_range(from, &in, to, &out, std::min<uint64_t>(size - in, 1u << 30), 0);
        });
        if (n > 0)
            continue;
        if (n == 0 || in != 0 ||
            !(errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return false;
        break; // this system cannot copy in the kernel
    }
    String part;
    while (uint64_t(in) < size) {
        part.resize(std::min<uint64_t>(CopyPart, size - in));
        size_t got = 0;
        if (!ReadAt(from, part.data(), part.size(), in, got) || got != part.size() ||
            !WriteAt(to, part.data(), part.size(), out))
            return false;
        in += loff_t(got);
        out += loff_t(got);
    }
    return true;
}

// Opens a new journal in the first place that takes one; -1 with `error` set
// when none does.
int OpenNew(const std::vector<String>& places, String& made, int& error) {
    error = EACCES;
    for (size_t i = 0; i < places.size(); ++i) {
        if (!MayHoldJournal(places[i], i == 0))
            continue;
        const int fd = RetryOnInterrupt([&] {
            return open(places[i].c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600);
        });
        if (fd >= 0) {
            made = places[i];
            return fd;
        }
        error = errno;
    }
    return -1;
}

} // namespace

RollbackJournal::RollbackJournal(int fd, const SaveTarget& target, const struct stat& info,
                                 uint64_t newSize, const std::vector<uint64_t>& newHashes)
    : FTarget(fd) {
    int error = 0;
    FFile.Reset(OpenNew(Places(target.path, info), FPath, error));
    if (FFile.Get() < 0)
        RaiseSaveError(error, target.fileName);
    // Held while the save runs, so that no recovery takes it for abandoned.
    TryLock(FFile.Get(), F_WRLCK);
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.inode = uint64_t(info.st_ino);
    header.oldSize = uint64_t(info.st_size);
    header.newSize = newSize;
    header.pageSize = Page;
    header.pages = newHashes.size();
    header.check = CheckOf(header);
    const Header unfinished{};
    // The header goes last: until it is on the disk, the journal is nothing.
    const bool stored =
        WriteAt(FFile.Get(), reinterpret_cast<const char*>(&unfinished), sizeof unfinished, 0) &&
        CopyOldBytes(fd, FFile.Get(), header.oldSize) &&
        WriteAt(FFile.Get(), reinterpret_cast<const char*>(newHashes.data()), 8 * newHashes.size(),
                sizeof header + header.oldSize) &&
        Sync(FFile.Get()) &&
        WriteAt(FFile.Get(), reinterpret_cast<const char*>(&header), sizeof header, 0) &&
        Sync(FFile.Get()) && SyncFolder(FPath);
    if (!stored) {
        error = errno;
        unlink(FPath.c_str());
        RaiseSaveError(IsStorageFault(error) ? error : EIO, target.fileName);
    }
}

void RollbackJournal::Finish() {
    Remove(FPath);
    FFile.Reset(-1);
}

bool RollbackJournal::RollBack() {
    // Runs while an error is on its way: nothing may be thrown in its place.
    try {
        Journal journal;
        if (!ReadJournal(FFile.Get(), journal) || !Restore(FTarget, journal))
            return false;
    } catch (...) {
        return false;
    }
    Finish();
    return true;
}

bool HasJournal(const String& path, const struct stat& info) {
    const std::vector<String> places = Places(path, info);
    return std::any_of(places.begin(), places.end(), IsOwnJournal);
}

bool RecoverFile(int fd, const String& path) {
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    bool recovered = true;
    for (const String& place : Places(path, info)) {
        if (!IsOwnJournal(place))
            continue;
        const Descriptor file(RetryOnInterrupt(
            [&] { return open(place.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
        // A journal a live save holds is that save's (of another file now
        // at this name).
        if (file.Get() < 0 || TryLock(file.Get(), F_RDLCK) == EAGAIN)
            continue;
        Journal journal;
        // One that never got its header counted for nothing: the file was
        // not touched yet.
        if (ReadJournal(file.Get(), journal) && journal.header.inode == uint64_t(info.st_ino)) {
            const State state = StateOf(fd, journal);
            if (state == State::Unreadable || (state == State::Torn && !Restore(fd, journal))) {
                recovered = false;
                continue;
            }
        }
        Remove(place);
    }
    return recovered;
}

} // namespace qv
