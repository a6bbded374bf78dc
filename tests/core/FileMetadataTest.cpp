// SPDX-License-Identifier: MIT
// What a save keeps of the file it replaces besides its bytes: owner, group,
// mode, ACL, extended attributes, set-ID bits, capabilities, inode flags, its
// other names; who may read its new file meanwhile; and where it may not go.
// These tests act as several users, so they need root (as the test machine
// is); the users are bare numbers with no account.
#include "ExpectRaises.h"
#include "Faults.h"
#include "TempDir.h"
#include "private/FileIO.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace qv;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

constexpr uid_t Bob = 64001, Alice = 64002, Carol = 64003, Mallory = 64004;
constexpr gid_t BobGroup = 64001, AliceGroup = 64002, Project = 64100;

const String OldFile = "Barns;22000\r\nold file\r\n";
const String NewFile = "Coffee;48000\r\n";

// Saves NewFile as `uid` (with `groups` besides `gid`): 0 when it is saved, 1
// when it raises "Cannot create file <name>", 2 for anything else.
int SaveAs(const String& name, uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {}) {
    return InChild([&] {
        BecomeUser(uid, gid, groups);
        if (Raises<EFCreateError>([&] { ReplaceFile(name, NewFile.data(), NewFile.size()); },
                                  "Cannot create file " + name))
            return 1;
        return ReadBytes(name) == NewFile ? 0 : 2;
    });
}

// What a command prints.
String Output(const String& command) {
    String out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool Shell(const String& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

String Acl(const String& path) {
    return Output("getfacl --omit-header --numeric '" + path + "'");
}

ino_t InodeOf(const String& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// A folder under a fresh temporary one that every user may pass through.
class SharedFolder {
public:
    SharedFolder(const char* name, uid_t owner, gid_t group, mode_t mode) : FName(name) {
        fs::permissions(FDir.Path(), fs::perms(0755));
        fs::create_directory(FName);
        EXPECT_EQ(chown(FName.c_str(), owner, group), 0);
        EXPECT_EQ(chmod(FName.c_str(), mode), 0);
    }
    // A file in it with OldFile, its owner, group and mode.
    String File(const char* name, uid_t owner, gid_t group, mode_t mode) const {
        const String path = FName + "/" + name;
        WriteBytes(path, OldFile);
        EXPECT_EQ(chown(path.c_str(), owner, group), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }
    Names Listing() const { return FolderNames(FName); }

private:
    TempDir FDir;
    String FName;
};

bool NeedsRoot() {
    return geteuid() != 0;
}

} // namespace

// A save keeps who owns the file and who may read it. Where the saver may not
// give a new file the old owner (another user's file), it is rewritten in
// place: the same file, its size reserved first.
TEST(FileMetadata, ASaveKeepsTheOwnerGroupAndMode) {
    if (NeedsRoot())
        GTEST_SKIP() << "acts as several users";
    const struct {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t saver;
        bool inPlace;
    } cases[] = {
        {"a colleague's group-shared file", Bob, Project, 0660, Alice, true},
        {"the saver's own file, shared with a group", Alice, Project, 0640, Alice, false},
        {"the saver's own private file", Alice, AliceGroup, 0600, Alice, false},
        {"a user's file saved by root", Bob, Project, 0640, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SharedFolder folder("proj", 0, Project, 0775);
        const String file = folder.File("test2.dat", c.owner, c.group, c.mode);
        const ino_t before = InodeOf(file);
        ASSERT_EQ(SaveAs(file, c.saver, c.saver ? AliceGroup : 0, {AliceGroup, Project}), 0);
        struct stat info;
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, c.group);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(InodeOf(file) == before, c.inPlace);
        EXPECT_EQ(folder.Listing(), Names{"test2.dat"});
        // Its owner still reads and writes it; a user who shares only the
        // saver's own group reads it only where the mode lets its group.
        EXPECT_TRUE(MayOpen(file, O_RDWR, c.owner, BobGroup));
        EXPECT_EQ(MayOpen(file, O_RDONLY, Carol, AliceGroup),
                  c.group == AliceGroup && (c.mode & 040));
    }
}

// The ACL and the extended attributes go over to the new file; one that this
// user may not give it makes the save rewrite the file in place, keeping them.
TEST(FileMetadata, ASaveKeepsTheAclAndTheExtendedAttributes) {
    if (NeedsRoot())
        GTEST_SKIP() << "acts as several users";
    const SharedFolder folder("proj", Alice, AliceGroup, 0755);
    const String shared = folder.File("shared.dat", Alice, AliceGroup, 0600);
    ASSERT_TRUE(Shell("setfacl -m u:" + std::to_string(Bob) + ":rw " + shared));
    ASSERT_TRUE(Shell("setfattr -n user.xdg.tags -v work " + shared));
    const String acl = Acl(shared);
    ASSERT_NE(acl.find("user:64001:rw-"), String::npos) << acl;

    const String guarded = folder.File("guarded.dat", Alice, AliceGroup, 0600);
    // Only a privileged process may set this attribute; its owner may read it.
    ASSERT_TRUE(Shell("setfattr -n security.qvtest -v kept " + guarded));
    const ino_t guardedInode = InodeOf(guarded);

    for (const String& file : {shared, guarded})
        ASSERT_EQ(SaveAs(file, Alice, AliceGroup), 0) << file;
    EXPECT_EQ(Acl(shared), acl);
    EXPECT_EQ(Output("getfattr --only-values -n user.xdg.tags " + shared), "work");
    EXPECT_TRUE(MayOpen(shared, O_RDWR, Bob, BobGroup));
    // The ACL's mask shows as the mode's group bits; the owning group still
    // has no access of its own.
    EXPECT_FALSE(MayOpen(shared, O_RDONLY, Carol, AliceGroup));
    EXPECT_EQ(Output("getfattr --only-values -n security.qvtest " + guarded), "kept");
    EXPECT_EQ(InodeOf(guarded), guardedInode);
    EXPECT_EQ(folder.Listing(), (Names{"guarded.dat", "shared.dat"}));
}

// A folder's default ACL reaches the new file as it is made; a file that had
// no ACL must not come out of a save with one.
TEST(FileMetadata, AFolderDefaultAclDoesNotWidenASavedFile) {
    if (NeedsRoot())
        GTEST_SKIP() << "acts as several users";
    const SharedFolder folder("proj", Alice, AliceGroup, 0755);
    const String file = folder.File("test2.dat", Alice, AliceGroup, 0640);
    ASSERT_TRUE(Shell("setfacl -d -m u:" + std::to_string(Carol) + ":rw proj"));
    const String acl = Acl(file);
    ASSERT_EQ(SaveAs(file, Alice, AliceGroup), 0);
    EXPECT_EQ(Acl(file), acl);
    EXPECT_FALSE(MayOpen(file, O_RDONLY, Carol, BobGroup));
    EXPECT_TRUE(MayOpen(file, O_RDONLY, Bob, AliceGroup));
}

// What the system may clear or refuse: the set-ID bits (cleared by a write
// after the mode), capabilities (taken away by a write), `trusted.*`
// attributes (root's only) and inode flags. Each is kept by a new file where
// the saver may give it; where not, the file is rewritten in place.
TEST(FileMetadata, ASaveKeepsSetIdBitsCapabilitiesAndInodeFlags) {
    if (NeedsRoot())
        GTEST_SKIP() << "acts as several users";
    const struct {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t saver;
        const char* setup; // run on the file before the save, as root
        const char* probe; // what must print `expected` after it
        const char* expected;
        bool inPlace;
    } cases[] = {
        {"the saver's set-user-ID program", Alice, AliceGroup, 04755, Alice, "", "", "", false},
        {"a set-group-ID file of the saver's group", Alice, Project, 02750, Alice, "", "", "",
         false},
        {"a capability, saved by root", 0, 0, 0755, 0, "setcap cap_net_raw+ep", "getcap",
         "cap_net_raw=ep", false},
        {"a trusted attribute, saved by root", Alice, AliceGroup, 0640, 0,
         "setfattr -n trusted.qvtest -v kept", "getfattr --only-values -n trusted.qvtest", "kept",
         false},
        {"no-dump and no-atime flags", Alice, AliceGroup, 0640, Alice, "chattr +d +A", "lsattr",
         "dA", false},
        {"a capability the saver may not give", Alice, AliceGroup, 0755, Alice,
         "setcap cap_net_raw+ep", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SharedFolder folder("proj", 0, Project, 0775);
        const String file = folder.File("test2.dat", c.owner, c.group, c.mode);
        if (*c.setup && !Shell(String(c.setup) + " " + file)) {
            std::printf("skipped, the file system refuses it: %s\n", c.what);
            continue;
        }
        const ino_t before = InodeOf(file);
        ASSERT_EQ(SaveAs(file, c.saver, c.saver ? AliceGroup : 0, {AliceGroup, Project}), 0);
        struct stat info;
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, c.group);
        EXPECT_EQ(InodeOf(file) == before, c.inPlace);
        if (*c.probe) {
            const String shown = Output(String(c.probe) + " " + file);
            EXPECT_NE(shown.find(c.expected), String::npos) << shown;
        }
        EXPECT_EQ(folder.Listing(), Names{"test2.dat"});
    }
}

namespace {

// The save's new file, as its producer sees it: the file last opened for
// writing only on the file system of `folder` that is not `old` (a test runner
// may hand the test files of its own); /proc may be hidden.
bool NewFileStatus(const String& folder, ino_t old, struct stat& info) {
    struct stat place;
    if (stat(folder.c_str(), &place) != 0)
        return false;
    for (int fd = 1023; fd >= 3; --fd)
        if (fcntl(fd, F_GETFL) >= 0 && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY &&
            fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == place.st_dev &&
            info.st_ino != old)
            return true;
    return false;
}

} // namespace

// While its data goes in, a replacing new file is open to its saver (or the
// old file's owner) alone, with an unnamed new file and with a named one (no
// /proc), however much the old file lets others: checked at every write.
TEST(FileMetadata, ANewFileIsNeverMoreOpenThan0600WhileItsDataGoesIn) {
    if (NeedsRoot())
        GTEST_SKIP() << "acts as several users";
    const struct {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t saver;
        const char* acl;
    } cases[] = {
        {"a file shared with a group, made in the saver's own", Alice, Project, 0640, Alice, ""},
        {"a set-group-ID file", Alice, Project, 02770, Alice, ""},
        {"a file with an ACL", Alice, AliceGroup, 0640, Alice, "u:64003:rw"},
        {"a user's file, saved by root", Bob, Project, 0664, 0, ""},
    };
    const String bytes = String(3 << 20, 'x');
    for (const bool named : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(String(named ? "named, " : "unnamed, ") + c.what);
            const SharedFolder folder("proj", 0, Project, 0775);
            const String file = folder.File("test2.dat", c.owner, c.group, c.mode);
            if (*c.acl) {
                ASSERT_TRUE(Shell("setfacl -m " + String(c.acl) + " " + file));
            }
            const String acl = Acl(file);
            struct stat before;
            ASSERT_EQ(stat(file.c_str(), &before), 0);
            const ino_t old = before.st_ino;
            const int code = InChild([&] {
                if (named && !HideProc())
                    return 3;
                BecomeUser(c.saver, c.saver ? AliceGroup : 0, {AliceGroup, Project});
                int writes = 0, open = 0;
                ReplaceFile(file, [&](FileWriter& writer) {
                    for (size_t at = 0; at < bytes.size(); at += 1 << 20, ++writes) {
                        writer.Write(std::string_view(bytes).substr(at, 1 << 20));
                        writer.Flush();
                        struct stat info;
                        open += !NewFileStatus("proj", old, info) || (info.st_mode & 07177) != 0;
                    }
                });
                return writes == 3 && open == 0 ? 0 : 1;
            });
            EXPECT_EQ(code, 0);
            struct stat info;
            ASSERT_EQ(stat(file.c_str(), &info), 0);
            EXPECT_NE(info.st_ino, old);
            EXPECT_EQ(info.st_mode, before.st_mode); // an ACL's mask shows in the group bits
            EXPECT_EQ(info.st_gid, c.group);
            EXPECT_EQ(Acl(file), acl);
            EXPECT_EQ(ReadBytes(file), bytes);
            EXPECT_EQ(folder.Listing(), Names{"test2.dat"});
        }
}

// A file with a second name stays one file: both names show the new bytes.
TEST(FileMetadata, AFileWithASecondNameStaysOneFile) {
    TempDir dir;
    WriteBytes("test2.dat", OldFile);
    ASSERT_EQ(link("test2.dat", "other.dat"), 0);
    ReplaceFile("test2.dat", NewFile.data(), NewFile.size());
    EXPECT_EQ(ReadBytes("other.dat"), NewFile);
    EXPECT_EQ(InodeOf("other.dat"), InodeOf("test2.dat"));
    EXPECT_EQ(FolderNames(), (Names{"other.dat", "test2.dat"}));
}

// A folder that refuses removals and renames (append-only) keeps every name it
// gets: a save there leaves no name behind, whether it saves or fails, with an
// unnamed new file and with a named one (no /proc).
TEST(FileMetadata, AnAppendOnlyFolderGetsNoTemporary) {
    const Ext4Disk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const String folder = disk.Path() + "/log";
    fs::create_directory(folder);
    WriteBytes(folder + "/test2.dat", OldFile);
    WriteBytes(folder + "/locked.dat", OldFile);
    ASSERT_TRUE(Shell("chattr +a " + folder + "/locked.dat"));
    ASSERT_TRUE(Shell("chattr +a " + folder));
    for (const bool named : {false, true}) {
        // Without /proc a new file can only be made under a name of its own,
        // which this folder could never lose: that save is refused.
        const String fresh = named ? "new-named.dat" : "new-unnamed.dat";
        const struct {
            String name;
            bool saved;
        } files[] = {{"test2.dat", true}, {"locked.dat", false}, {fresh, !named}};
        for (const auto& f : files) {
            SCOPED_TRACE((named ? "named temporary, " : "unnamed temporary, ") + f.name);
            const String path = folder + "/" + f.name;
            for (int attempt = 0; attempt < 2; ++attempt) {
                const int code =
                    InChild([&] { return named && !HideProc() ? 3 : SaveAs(path, 0, 0); });
                EXPECT_EQ(code, f.saved ? 0 : 1);
            }
        }
    }
    EXPECT_EQ(FolderNames(folder), (Names{"locked.dat", "new-unnamed.dat", "test2.dat"}));
    EXPECT_EQ(ReadBytes(folder + "/locked.dat"), OldFile);
    Shell("chattr -a " + folder + " " + folder + "/locked.dat");
}

namespace {

// Sets fs.protected_symlinks for one test and puts it back afterwards.
class ProtectedLinks {
public:
    explicit ProtectedLinks(const char* value) {
        std::ifstream("/proc/sys/fs/protected_symlinks") >> FOld;
        FSet = bool(std::ofstream("/proc/sys/fs/protected_symlinks") << value << std::flush);
    }
    ~ProtectedLinks() {
        if (FSet)
            std::ofstream("/proc/sys/fs/protected_symlinks") << FOld;
    }
    bool Set() const { return FSet; }

private:
    String FOld = "0";
    bool FSet = false;
};

} // namespace

// A link in a sticky folder that anyone may write to is followed only as the
// system would follow it for this user: not when someone else planted it.
TEST(FileMetadata, ALinkPlantedInASharedFolderIsFollowedOnlyAsTheSystemWould) {
    if (NeedsRoot())
        GTEST_SKIP() << "acts as several users";
    const struct {
        const char* what;
        const char* protection;
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"planted by another user", "1", 01777, Mallory, false},
        {"the saver's own link", "1", 01777, Alice, true},
        {"the folder owner's link", "1", 01777, 0, true},
        {"in a folder that is not sticky", "1", 0777, Mallory, true},
        {"with links unprotected", "0", 01777, Mallory, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProtectedLinks protection(c.protection);
        if (!protection.Set())
            GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
        const SharedFolder drop("drop", 0, 0, c.folderMode);
        fs::create_directory("home");
        const String important = (fs::current_path() / "home/important.dat").string();
        WriteBytes(important, OldFile);
        ASSERT_EQ(chown("home", Alice, AliceGroup), 0);
        ASSERT_EQ(chown(important.c_str(), Alice, AliceGroup), 0);
        ASSERT_EQ(symlink(important.c_str(), "drop/test2.dat"), 0);
        ASSERT_EQ(lchown("drop/test2.dat", c.linkOwner, c.linkOwner), 0);
        EXPECT_EQ(SaveAs("drop/test2.dat", Alice, AliceGroup), c.followed ? 0 : 1);
        EXPECT_EQ(ReadBytes(important), c.followed ? NewFile : OldFile);
        EXPECT_TRUE(fs::is_symlink("drop/test2.dat"));
        EXPECT_EQ(drop.Listing(), Names{"test2.dat"});
    }
}
