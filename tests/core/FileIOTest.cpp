#include "FileIO.h"
#include "Exception.h"
#include "ExpectRaises.h"
#include "Faults.h"
#include "TempDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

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

TEST(FileIO, FullDiskRaisesWriteErrorAndKeepsTheOldFile) {
    const FullDisk disk("test2.dat", OldFile);
    if (!disk.Mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const String name = disk.File();
    for (size_t size : SaveSizes) {
        ExpectRaises<EWriteError>([&] { ReplaceFile(name, Bytes(size).data(), size); },
                                  "Stream write error");
        EXPECT_EQ(ReadBytes(name), OldFile) << size << " bytes";
        EXPECT_EQ(FolderNames(disk.Path()), (Names{"filler", "test2.dat"})) << size << " bytes";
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

    WriteBytes("real.dat", OldFile);
    fs::create_symlink("real.dat", "link.dat");
    ReplaceFile("link.dat", "new", 3);
    EXPECT_TRUE(fs::is_symlink("link.dat"));
    EXPECT_EQ(ReadBytes("real.dat"), "new");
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
