// SPDX-License-Identifier: MIT
#include "Faults.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Produces operating-system failures: processes that die, full or separate file systems, lost
// privileges and resource limits. The two disk types mount over a fresh folder and record whether
// that worked, so a caller has to ask Mounted() before relying on them. Changes of user, namespace
// or limit act on the whole calling process and are hard to take back, which is why they belong in
// a child such as InChild makes.
ChildProcess::ChildProcess(const std::function<int()>& body) {
    fflush(nullptr);
    FPid = fork();
    if (FPid < 0)
        throw std::runtime_error("fork failed");
    if (FPid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        // _exit skips the exit handlers and static destructors inherited from the test, which must
        // run only in the parent.
        _exit(code);
    }
}

ChildProcess::~ChildProcess() {
    if (FPid > 0)
        Wait();
}

int ChildProcess::Wait() {
    int status = 0;
    while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
    }
    // With the pid cleared, the destructor does not wait again for a child already reaped.
    FPid = -1;
    // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int InChild(const std::function<int()>& body) {
    return ChildProcess(body).Wait();
}

// A fresh, empty folder in the temporary folder, named after `prefix`.
std::string FreshFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

FullDisk::FullDisk(const std::string& fileName, const std::string& contents, bool noFreeInode) {
    FPath = FreshFolder("qvfs");
    FFile = FPath + "/" + fileName;
    FMounted = mount("tmpfs", FPath.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=262144,nr_inodes=64,mode=0777") == 0;
    if (!FMounted)
        return;
    fs::create_directories(fs::path(FFile).parent_path());
    std::ofstream(FFile, std::ios::binary) << contents;
    // Opened before the inodes are used up, since creating the filler takes one itself.
    const int fd = open((FPath + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    for (int i = 0; noFreeInode; ++i) {
        const int empty =
            open((FPath + "/inode" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (empty < 0)
            break;
        close(empty);
    }
    const std::vector<char> block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    // Single bytes fill a last stretch too short for a whole 4096-byte block.
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

FullDisk::~FullDisk() {
    if (FMounted)
        umount2(FPath.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
}

Ext4Disk::Ext4Disk() {
    FPath = FreshFolder("qvext4");
    FImage = FPath + ".img";
    const std::string make = "truncate -s 16M '" + FImage + "' && mkfs.ext4 -q -F '" + FImage +
                             "' && mount -o loop '" + FImage + "' '" + FPath + "'";
    // The root check comes first, so an ordinary user's run creates no image.
    FMounted = geteuid() == 0 && std::system((make + " 2>/dev/null").c_str()) == 0;
    if (FMounted)
        chmod(FPath.c_str(), 0755);
}

Ext4Disk::~Ext4Disk() {
    if (FMounted)
        umount2(FPath.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
    fs::remove(FImage, ignored);
}

void DropPrivileges() {
    BecomeUser(65534, 65534);
}

void BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) {
    if (geteuid() != 0)
        return;
    // The groups have to change while the process is still root, because setuid gives up the right
    // to do so. A failed step ends the process with 97, so that nothing goes on with root's
    // rights.
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
        _exit(97);
}

bool HideProc() {
    // Making the whole tree private keeps the new /proc mount from spreading back to the namespace
    // the process came from.
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") == 0;
}

bool MayOpen(const std::string& path, int flags, uid_t uid, gid_t gid,
             const std::vector<gid_t>& groups) {
    return InChild([&] {
               BecomeUser(uid, gid, groups);
               // O_NONBLOCK keeps the open from waiting for the other end of a FIFO.
               const int fd = open(path.c_str(), flags | O_NOCTTY | O_NONBLOCK);
               return fd >= 0 ? 0 : 1;
           }) == 0;
}

void LimitFileSize(size_t bytes) {
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void LimitAddressSpaceGrowth(size_t bytes) {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    // The first number in statm is the total size in pages: 1000 pages of 4096 bytes and a growth
    // of 1000000 give a limit of 5096000.
    statm >> pages;
    const size_t now = pages * size_t(sysconf(_SC_PAGESIZE));
    rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    // Only the soft limit is lowered, which lets LiftAddressSpaceLimit raise it again to the hard
    // one.
    limit.rlim_cur = now + bytes;
    setrlimit(RLIMIT_AS, &limit);
}

void LiftAddressSpaceLimit() {
    rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_AS, &limit);
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no particular order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}
