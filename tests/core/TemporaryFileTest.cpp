// SPDX-License-Identifier: MIT
// The new file of a save before it takes the old one's place, and the sweep of
// what killed saves left: only what no live save holds goes, whatever process
// namespace that save runs in.
#include "Faults.h"
#include "TempDir.h"
#include "private/FileIO.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

using Names = std::vector<std::string>;

namespace {

// One byte from one process to another.
class Signal {
public:
    Signal() {
        if (pipe(FEnds) != 0)
            throw std::runtime_error("pipe failed");
    }
    ~Signal() {
        close(FEnds[0]);
        close(FEnds[1]);
    }
    void Give() const { [[maybe_unused]] const ssize_t n = write(FEnds[1], "x", 1); }
    void Await() const {
        char c;
        [[maybe_unused]] const ssize_t n = read(FEnds[0], &c, 1);
    }

private:
    int FEnds[2];
};

// Saves `bytes` as `name`: 0 when saved, 1 on "Cannot create file", 2 else.
int Save(const String& name, const String& bytes, const std::function<void()>& midway = {}) {
    try {
        ReplaceFile(name, [&](FileWriter& file) {
            if (midway)
                midway();
            file.Write(bytes);
        });
    } catch (const EFCreateError&) {
        return 1;
    } catch (...) {
        return 2;
    }
    return ReadBytes(name) == bytes ? 0 : 2;
}

} // namespace

// What a killed save left (a named temporary nobody holds) goes with the next
// save of that file; what a live save holds, another user's file, anything
// but a regular file and every other name stay.
TEST(TemporaryFile, ASaveRemovesOnlyTheTemporariesNoSaveHolds) {
    TempDir dir;
    const Names kept = {".other.dat.saving0",
                        ".other.dat.saving-0123456789ab",
                        ".test2.dat.backup",
                        ".test2.dat.saving1",
                        ".test2.dat.saving16",
                        ".test2.dat.saving-0123",
                        ".test2.dat.saving-0123456789AB",
                        ".test2.dat.savingx"};
    for (const String& name : kept)
        WriteBytes(name, "kept");
    // A killed save whose slots were all taken left a random name, and the
    // marker that says so.
    for (const char* name : {".test2.dat.saving0", ".test2.dat.saving15",
                             ".test2.dat.saving-0123456789ab", ".test2.dat.saving-random"})
        WriteBytes(name, "left by a killed save");
    ASSERT_EQ(symlink("test2.dat", ".test2.dat.saving3"), 0);
    const bool otherUser = geteuid() == 0;
    if (otherUser) {
        for (const char* name : {".test2.dat.saving2", ".test2.dat.saving-abcdefabcdef"}) {
            WriteBytes(name, "another user's");
            ASSERT_EQ(chown(name, 65534, 65534), 0);
        }
    }
    // A live save elsewhere holds its temporary the way a save does.
    Signal locked, done;
    ChildProcess holder([&] {
        const int fd = open(".test2.dat.saving1", O_WRONLY);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        if (fd < 0 || fcntl(fd, F_OFD_SETLK, &lock) != 0)
            return 1;
        locked.Give();
        done.Await();
        return 0;
    });
    locked.Await();
    ReplaceFile("test2.dat", "new", 3);
    done.Give();
    EXPECT_EQ(holder.Wait(), 0);
    Names expected = kept;
    expected.insert(expected.end(), {".test2.dat.saving3", "test2.dat"});
    if (otherUser)
        expected.insert(expected.end(), {".test2.dat.saving-abcdefabcdef", ".test2.dat.saving2"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(), expected);
}

// Two saves of one file at once, one in a sandbox without /proc (so that its
// new file has a name), the other in a process namespace of its own, which
// sees no process of the first: neither takes the other's file for a dead
// save's, and both save, the second once the first is done.
TEST(TemporaryFile, SavesInOtherProcessNamespacesKeepEachOthersFiles) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs namespaces of its own";
    TempDir dir;
    WriteBytes("test2.dat", "old");
    const String first = "first save\r\n", second = "second save\r\n";
    Signal started, resume;
    ChildProcess sandboxed([&] {
        if (!HideProc())
            return 3;
        return Save("test2.dat", first, [&] {
            started.Give();
            resume.Await();
        });
    });
    started.Await();
    ChildProcess other([&] {
        if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
            return 3;
        return InChild([&] {
            // The first process of its namespace, with a /proc of its own.
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("proc", "/proc", "proc", 0, nullptr) != 0)
                return 3;
            return getpid() == 1 ? Save("test2.dat", second) : 4;
        });
    });
    usleep(100 * 1000); // the second save is waiting for the first
    resume.Give();
    EXPECT_EQ(sandboxed.Wait(), 0);
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(ReadBytes("test2.dat"), second);
    EXPECT_EQ(FolderNames(), Names{"test2.dat"});
}

namespace {

constexpr uid_t Alice = 64002, Mallory = 64004;

bool IsRandomTemporary(const String& name) {
    return name.rfind(".test2.dat.saving-", 0) == 0 && name.size() == 18 + 12;
}

// The names of the folder that are random temporaries.
Names RandomTemporaries() {
    Names names;
    for (const String& name : FolderNames())
        if (IsRandomTemporary(name))
            names.push_back(name);
    return names;
}

} // namespace

// In a sticky folder that anyone may write to, another user takes every name a
// save of a file would try first (and the marker too): the file's owner still
// saves, with an unnamed new file and with a named one (no /proc), leaving
// nothing behind; what a killed save left under a random name goes with the
// next save, and a save that comes while another runs waits for it.
TEST(TemporaryFile, NamesAnotherUserTookNeitherBlockASaveNorKeepLeftovers) {
    if (geteuid() != 0)
        GTEST_SKIP() << "acts as several users";
    for (const bool markerTaken : {false, true}) {
        SCOPED_TRACE(markerTaken ? "the slots and the marker taken" : "the slots taken");
        TempDir dir;
        ASSERT_EQ(chmod(".", 01777), 0);
        Names planted;
        for (int slot = 0; slot < 16; ++slot)
            planted.push_back(".test2.dat.saving" + std::to_string(slot));
        if (markerTaken)
            planted.push_back(".test2.dat.saving-random");
        for (const String& name : planted) {
            WriteBytes(name, "planted");
            ASSERT_EQ(chown(name.c_str(), Mallory, Mallory), 0);
        }
        WriteBytes("test2.dat", "old");
        ASSERT_EQ(chown("test2.dat", Alice, Alice), 0);
        const auto saveAsAlice = [&](bool named, const String& bytes,
                                     const std::function<void()>& midway = {}) {
            return InChild([&] {
                if (named && !HideProc())
                    return 3;
                BecomeUser(Alice, Alice);
                return Save("test2.dat", bytes, midway);
            });
        };
        Names clean = planted;
        clean.push_back("test2.dat");
        std::sort(clean.begin(), clean.end());
        for (const bool named : {false, true}) {
            EXPECT_EQ(saveAsAlice(named, named ? "named\r\n" : "unnamed\r\n"), 0);
            EXPECT_EQ(FolderNames(), clean);
        }
        // Killed with its data half written: its random name stays, for now.
        EXPECT_EQ(saveAsAlice(true, "killed\r\n", [] { _exit(0); }), 0);
        const Names killed = RandomTemporaries();
        EXPECT_EQ(killed.size(), 1u);
        Signal started, resume;
        ChildProcess live([&] {
            const int code = saveAsAlice(true, "live\r\n", [&] {
                started.Give();
                resume.Await();
            });
            started.Give(); // also when it failed before its data
            return code;
        });
        started.Await();
        // A save that waits for the live one, then saves over it.
        ChildProcess waiting([&] { return saveAsAlice(false, "after the live one\r\n"); });
        usleep(100 * 1000);
        EXPECT_EQ(RandomTemporaries().size(), 2u);
        resume.Give();
        EXPECT_EQ(live.Wait(), 0);
        EXPECT_EQ(waiting.Wait(), 0);
        EXPECT_EQ(ReadBytes("test2.dat"), "after the live one\r\n");
        EXPECT_EQ(FolderNames(), clean);
        for (const String& name : planted)
            EXPECT_EQ(ReadBytes(name), "planted") << name;
    }
}
