// SPDX-License-Identifier: MIT
#include "private/FileIO.h"
#include "ExpectRaises.h"
#include "Faults.h"
#include "TempDir.h"
#include "private/TextFile.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

const String OldFile = "old contents\r\n";

// Sizes on either side of the buffers a save could hide a failure in.
const size_t SaveSizes[] = {99, 10 * 1000, 100 * 1000};

String Bytes(size_t size) {
    String text(size, 'x');
    for (size_t i = 78; i < size; i += 80)
        text[i - 1] = '\r', text[i] = '\n';
    return text;
}

int SaveInChild(const String& name, size_t size) {
    try {
        ReplaceFile(name, Bytes(size).data(), size);
    } catch (const EWriteError& e) {
        return e.Message() == "Stream write error" ? 0 : 2;
    } catch (const EFCreateError& e) {
        return e.Message() == "Cannot create file " + name ? 10 : 11;
    } catch (...) {
        return 3;
    }
    return 4;
}

} // namespace

// A disk with no room, and one with neither room nor a free inode (a full home
// folder, a quota on files): the save fails before the old file is touched, and
// a file that did not exist yet is not made.
TEST(FileIO, FullDiskRaisesWriteErrorAndKeepsTheOldFile) {
    for (const bool noFreeInode : {false, true}) {
        SCOPED_TRACE(noFreeInode ? "no free inode" : "no free block");
        const FullDisk disk("test2.dat", OldFile, noFreeInode);
        if (!disk.Mounted())
            GTEST_SKIP() << "this process may not mount a file system";
        const String name = disk.File();
        const Names before = FolderNames(disk.Path());
        for (size_t size : SaveSizes) {
            ExpectRaises<EWriteError>([&] { ReplaceFile(name, Bytes(size).data(), size); },
                                      "Stream write error");
            EXPECT_EQ(ReadBytes(name), OldFile) << size << " bytes";
            EXPECT_EQ(FolderNames(disk.Path()), before) << size << " bytes";
        }
        if (noFreeInode) {
            const String fresh = disk.Path() + "/new.dat";
            ExpectRaises<EFCreateError>([&] { ReplaceFile(fresh, "x", 1); },
                                        "Cannot create file " + fresh);
            EXPECT_EQ(FolderNames(disk.Path()), before);
        }
    }
}

// Rewritten in place (a folder its user may not write to) on a full disk: the
// new size is reserved before the first byte is overwritten, so the save fails
// with the old file whole.
TEST(FileIO, AFileRewrittenInPlaceOnAFullDiskKeepsItsOldBytes) {
    const FullDisk disk("shared/test2.dat", OldFile);
    if (!disk.Mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const String name = disk.File();
    ASSERT_EQ(chown(name.c_str(), 65534, 65534), 0);
    fs::permissions(disk.Path() + "/shared", fs::perms(0555));
    // 99 bytes still fit in the block the old file has.
    for (size_t size : {size_t(100 * 1000), size_t(10 * 1000), size_t(99)}) {
        const int code = InChild([&] {
            DropPrivileges();
            return SaveInChild(name, size);
        });
        EXPECT_EQ(code, size == 99 ? 4 : 0) << size << " bytes"; // 4: saved
        EXPECT_EQ(ReadBytes(name), size == 99 ? Bytes(99) : OldFile) << size << " bytes";
        EXPECT_EQ(FolderNames(disk.Path() + "/shared"), Names{"test2.dat"});
    }
}

// No SIGXFSZ handler is set: the save itself must keep the signal from ending
// the process.
TEST(FileIO, FileSizeLimitRaisesWriteErrorAndKeepsTheOldFile) {
    TempDir dir;
    WriteBytes("test2.dat", OldFile);
    for (size_t size : SaveSizes) {
        const int code = InChild([&] {
            signal(SIGXFSZ, SIG_DFL);
            LimitFileSize(size / 2);
            const int result = SaveInChild("test2.dat", size);
            // The process goes on as a user's would, and can still save in bounds.
            ReplaceFile("small.dat", "ok", 2);
            return result;
        });
        EXPECT_EQ(code, 0) << size << " bytes";
        EXPECT_EQ(ReadBytes("test2.dat"), OldFile);
        EXPECT_EQ(FolderNames(), (Names{"small.dat", "test2.dat"}));
        fs::remove("small.dat");
    }
}

TEST(FileIO, OnlyRegularFilesAreRead) {
    TempDir dir;
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    // A FIFO with no writer would block a reader forever: the child is timed.
    for (const String name : {"folder", "fifo", "/dev/zero", "/dev/null", "missing.dat", ""}) {
        const int code = InChild([&] {
            alarm(10);
            return Raises<EFOpenError>([&] { ReadWholeFile(name); }, "Cannot open file " + name)
                       ? 0
                       : 1;
        });
        EXPECT_EQ(code, 0) << name;
    }
}

TEST(FileIO, SpecialFilesAreNeverReplaced) {
    TempDir dir;
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    for (const String name : {"folder", "fifo", "missing/test2.dat", ""})
        ExpectRaises<EFCreateError>([&] { ReplaceFile(name, "x", 1); },
                                    "Cannot create file " + name);
    EXPECT_TRUE(fs::is_fifo("fifo"));
    EXPECT_TRUE(fs::is_empty("folder"));
    EXPECT_EQ(FolderNames(), (Names{"fifo", "folder"}));
}

TEST(FileIO, NamesAreBytes) {
    TempDir dir;
    const String name = "\xff\xfe-\x80.dat";
    ReplaceFile(name, "Coffee;48000\r\n", 14);
    EXPECT_EQ(FolderNames(), (Names{name}));
    EXPECT_EQ(ReadWholeFile(name), "Coffee;48000\r\n");
    const String withNul("a\0b", 3);
    ExpectRaises<EFCreateError>([&] { ReplaceFile(withNul, "x", 1); },
                                "Cannot create file " + withNul);
    ExpectRaises<EFOpenError>([&] { ReadWholeFile(withNul); }, "Cannot open file " + withNul);
    EXPECT_EQ(FolderNames(), (Names{name}));
}

TEST(FileIO, ReplacedFileKeepsItsModeAndLinksAreFollowed) {
    TempDir dir;
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
        WriteBytes("kept.dat", OldFile);
        fs::permissions("kept.dat", mode);
        ReplaceFile("kept.dat", "new", 3);
        EXPECT_EQ(fs::status("kept.dat").permissions(), mode);
        EXPECT_EQ(ReadBytes("kept.dat"), "new");
    }
    // A read-only file: replaced, keeping its mode, only by who may write anyway.
    WriteBytes("readonly.dat", OldFile);
    fs::permissions("readonly.dat", fs::perms(0444));
    if (geteuid() == 0) {
        ReplaceFile("readonly.dat", "new", 3);
        EXPECT_EQ(ReadBytes("readonly.dat"), "new");
    } else {
        ExpectRaises<EFCreateError>([] { ReplaceFile("readonly.dat", "new", 3); },
                                    "Cannot create file readonly.dat");
    }
    EXPECT_EQ(fs::status("readonly.dat").permissions(), fs::perms(0444));

    const mode_t mask = umask(022);
    ReplaceFile("fresh.dat", "new", 3);
    umask(mask);
    EXPECT_EQ(fs::status("fresh.dat").permissions(), fs::perms(0644));
}

// A symbolic link is followed to its target, as the shell's ">" does: the link
// stays a link, whether its target exists, is yet to be made, or cannot be.
TEST(FileIO, LinksAreFollowedAndStayLinks) {
    TempDir dir;
    fs::create_directory("share");
    fs::create_directory("sub");
    WriteBytes("share/real.dat", OldFile);
    const struct {
        const char* link;
        const char* target;
        const char* written; // the file that then holds the new bytes, or null
    } cases[] = {
        {"link.dat", "share/real.dat", "share/real.dat"},
        {"chain.dat", "link.dat", "share/real.dat"},
        {"sub/up.dat", "../share/real.dat", "share/real.dat"},
        {"dangling.dat", "share/made.dat", "share/made.dat"},
        {"absolute.dat", "", "share/absolute.dat"}, // made absolute below
        {"unmounted.dat", "missing/test2.dat", nullptr},
        {"loop.dat", "loop.dat", nullptr},
        {"loop1.dat", "loop2.dat", nullptr},
        {"loop2.dat", "loop1.dat", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const String target =
            *c.target ? String(c.target) : (fs::current_path() / "share" / c.link).string();
        fs::create_symlink(target, c.link);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        if (c.written) {
            ReplaceFile(c.link, "new", 3);
            EXPECT_EQ(ReadBytes(c.written), "new");
            WriteBytes("share/real.dat", OldFile);
        } else {
            ExpectRaises<EFCreateError>([&] { ReplaceFile(c.link, "new", 3); },
                                        String("Cannot create file ") + c.link);
        }
        EXPECT_TRUE(fs::is_symlink(c.link));
    }
    EXPECT_EQ(FolderNames(),
              (Names{"absolute.dat", "chain.dat", "dangling.dat", "link.dat", "loop.dat",
                     "loop1.dat", "loop2.dat", "share", "sub", "unmounted.dat"}));
    EXPECT_EQ(FolderNames("share"), (Names{"absolute.dat", "made.dat", "real.dat"}));
}

TEST(FileIO, AnUnprivilegedUserCannotReplaceOrReadWhatIsNotTheirs) {
    TempDir dir;
    fs::create_directory("locked");
    WriteBytes("locked/test2.dat", OldFile);
    WriteBytes("secret.dat", OldFile);
    fs::permissions("secret.dat", fs::perms(0600));
    fs::permissions("locked", fs::perms(0555));
    fs::permissions(dir.Path(), fs::perms(0755));
    const int code = InChild([&] {
        DropPrivileges();
        if (!Raises<EFCreateError>([] { ReplaceFile("locked/test2.dat", "new", 3); },
                                   "Cannot create file locked/test2.dat"))
            return 1;
        if (!Raises<EFCreateError>([] { ReplaceFile("locked/other.dat", "new", 3); },
                                   "Cannot create file locked/other.dat"))
            return 2;
        if (geteuid() != 0 && !Raises<EFOpenError>([] { ReadWholeFile("secret.dat"); },
                                                   "Cannot open file secret.dat"))
            return 3;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes("locked/test2.dat"), OldFile);
    EXPECT_EQ(FolderNames("locked"), (Names{"test2.dat"}));
    fs::permissions("locked", fs::perms(0755));
}

// Where no file can be made beside it, a file its user may write is rewritten in
// place, as saves were before they were atomic, so that what worked still works.
TEST(FileIO, AWritableFileInAFolderWithoutRoomIsRewrittenInPlace) {
    TempDir dir;
    fs::create_directory("shared");
    WriteBytes("shared/test2.dat", "old contents, longer than the new\r\n");
    if (geteuid() == 0) {
        ASSERT_EQ(chown("shared/test2.dat", 65534, 65534), 0);
    }
    fs::permissions("shared", fs::perms(0555));
    fs::permissions(dir.Path(), fs::perms(0755));
    const int code = InChild([] {
        DropPrivileges();
        ReplaceFile("shared/test2.dat", "new\r\n", 5);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes("shared/test2.dat"), "new\r\n");
    EXPECT_EQ(FolderNames("shared"), (Names{"test2.dat"}));
    fs::permissions("shared", fs::perms(0755));
}

// Two programs save one file over and over while a third reads it: every read
// sees one whole save, never a mix or a cut.
TEST(FileIO, ConcurrentSavesAreEachSeenWhole) {
    TempDir dir;
    const String a = Bytes(300 * 1000), b(200 * 1000, 'b');
    ReplaceFile("test2.dat", a.data(), a.size());
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        const String& text = w == 0 ? a : b;
        writers[w] = fork();
        if (writers[w] == 0) {
            for (int i = 0; i < 40; ++i)
                ReplaceFile("test2.dat", text.data(), text.size());
            _exit(0);
        }
    }
    int reads = 0, mixed = 0;
    for (bool running = true; running; ++reads) {
        const String seen = ReadWholeFile("test2.dat");
        mixed += seen != a && seen != b;
        running = false;
        for (pid_t writer : writers)
            running |= waitpid(writer, nullptr, WNOHANG) == 0;
    }
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    EXPECT_EQ(FolderNames(), (Names{"test2.dat"}));
}

// A file whose size reads 0, as the system's own files do, is read to its end.
TEST(FileIO, AFileWhoseSizeReadsZeroIsReadToItsEnd) {
    struct stat info;
    ASSERT_EQ(stat("/proc/self/status", &info), 0);
    ASSERT_EQ(info.st_size, 0);
    EXPECT_NE(ReadWholeFile("/proc/self/status").find("Name:"), String::npos);
}

// Data ends at the first NUL: a sparse file of 3 GiB holding two records costs
// what those hold, not the file's size (the child's address space may grow by
// 64 MiB only); a NUL past the first part read is found too.
TEST(FileIO, ReadingStopsWhereTheDataEnds) {
    TempDir dir;
    const String records = "Coffee;48000\r\nSmith;34000\r\n";
    WriteBytes("sparse.dat", records + String(1, '\0') + "after the end");
    ASSERT_EQ(truncate("sparse.dat", off_t(3) << 30), 0);
    const String late = Bytes(300 * 1000);
    WriteBytes("late.dat", late + String(1, '\0') + Bytes(200 * 1000));
    EXPECT_EQ(ReadWholeFile("late.dat", '\0'), late);
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own reservations defeat an address-space limit";
    const int code = InChild([&] {
        LimitAddressSpaceGrowth(64 << 20);
        return ReadWholeFile("sparse.dat", '\0') == records ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

// A producer that refuses its bytes part way (a record the format cannot hold)
// leaves the file as it was, both when a new file is made beside it and when
// it must be rewritten in place (a folder its user may not write to).
TEST(FileIO, AProducerThatRaisesLeavesTheFileAsItWas) {
    TempDir dir;
    fs::create_directory("shared");
    WriteBytes("test2.dat", OldFile);
    WriteBytes("shared/test2.dat", OldFile);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("shared/test2.dat", 65534, 65534), 0);
    }
    fs::permissions("shared", fs::perms(0555));
    fs::permissions(dir.Path(), fs::perms(0755));
    const auto refusing = [](FileWriter& file) {
        file.Write(Bytes(300 * 1000)); // past every buffer, so part of it was written
        throw ERecordError("refused");
    };
    ExpectRaises<ERecordError>([&] { ReplaceFile("test2.dat", refusing); }, "refused");
    const int code = InChild([&] {
        DropPrivileges();
        return Raises<ERecordError>([&] { ReplaceFile("shared/test2.dat", refusing); }, "refused")
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes("test2.dat"), OldFile);
    EXPECT_EQ(ReadBytes("shared/test2.dat"), OldFile);
    EXPECT_EQ(FolderNames("shared"), Names{"test2.dat"});
    fs::permissions("shared", fs::perms(0755));
    EXPECT_EQ(FolderNames(), (Names{"shared", "test2.dat"}));
}
