// SPDX-License-Identifier: MIT
#pragma once

// Real faults for tests: a child process to fail in, a small file system to fill,
// an unprivileged user, a file-size limit, a bounded address space.

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// A forked child process that runs `body` while the test goes on; its exit code
// is `body`'s (98 when it raised). The child never returns into the test. It is
// waited for at the latest when this goes.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Waits for it to end: its exit code, or 128 + the signal that ended it.
    int Wait();

private:
    pid_t FPid = -1;
};

// Runs `body` in a forked child and returns its exit code, or 128 + the signal
// that ended it.
int InChild(const std::function<int()>& body);

// A full disk: a small tmpfs mounted on a fresh folder (when this process may
// mount), holding one file with `contents` (in the folders its name gives) and a
// filler that takes all the room left; with `noFreeInode`, empty files take
// every inode left too.
class FullDisk {
public:
    FullDisk(const std::string& fileName, const std::string& contents, bool noFreeInode = false);
    ~FullDisk();
    bool Mounted() const { return FMounted; }
    const std::string& Path() const { return FPath; }
    // The path of the file made on it.
    const std::string& File() const { return FFile; }

private:
    std::string FPath, FFile;
    bool FMounted = false;
};

// An ext4 file system in an image file on a loop device, mounted on a fresh
// folder (when this process may mount).
class Ext4Disk {
public:
    Ext4Disk();
    ~Ext4Disk();
    bool Mounted() const { return FMounted; }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath, FImage;
    bool FMounted = false;
};

// In a child process: becomes the unprivileged user "nobody" when root.
void DropPrivileges();
// In a child process, when root: becomes the user `uid` with the group `gid`
// and the further `groups` (numbers that need no account).
void BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {});
// In a child process: a mount namespace of its own in which /proc is an empty
// file system, as in a sandbox that shows none; false when it may not.
bool HideProc();
// Whether the user `uid` with the groups `gid` and `groups` may open `path`
// for reading, or for writing (tried in a child process).
bool MayOpen(const std::string& path, int flags, uid_t uid, gid_t gid,
             const std::vector<gid_t>& groups = {});
// In a child process: no file may grow beyond `bytes`.
void LimitFileSize(size_t bytes);
// In a child process: the address space may grow by about `bytes` more.
void LimitAddressSpaceGrowth(size_t bytes);
void LiftAddressSpaceLimit();
// Whether this build runs under AddressSanitizer, which reserves address space
// of its own, so that an address-space limit cannot stand in for low memory.
bool UnderAddressSanitizer();

// The names in the current folder.
std::vector<std::string> FolderNames(const std::string& folder = ".");
