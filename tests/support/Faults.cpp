// SPDX-License-Identifier: MIT
#include "Faults.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

int InChild(const std::function<int()>& body) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

FullDisk::FullDisk(const std::string& fileName, const std::string& contents, bool noFreeInode) {
    std::string pattern = (fs::temp_directory_path() / "qvfs-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
    FFile = FPath + "/" + fileName;
    FMounted = mount("tmpfs", FPath.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=262144,nr_inodes=64,mode=0777") == 0;
    if (!FMounted)
        return;
    fs::create_directories(fs::path(FFile).parent_path());
    std::ofstream(FFile, std::ios::binary) << contents;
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

void DropPrivileges() {
    if (geteuid() != 0)
        return;
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0)
        _exit(97);
}

void LimitFileSize(size_t bytes) {
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void LimitAddressSpaceGrowth(size_t bytes) {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    const size_t now = pages * size_t(sysconf(_SC_PAGESIZE));
    rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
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
    std::sort(names.begin(), names.end());
    return names;
}
