// SPDX-License-Identifier: MIT
// Saves that rewrite a file in place (here: a file with a second name), cut
// short or failing, and what the next load and save make of it.
#include "Faults.h"
#include "TempDir.h"
#include "private/FileIO.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

Names FolderNames(const std::string& folder) {
    Names names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lines of a kind of their own, so that a head of one file on the tail of
// another shows.
String Records(const String& tag, int count) {
    String text;
    for (int i = 0; i < count; ++i)
        text += tag + " record " + std::to_string(i) + "\r\n";
    return text;
}

const String Old = Records("old", 40000), New = Records("new", 25000);

// A folder with the file `test2.dat` and a second name for it, `other.dat`,
// so that a save rewrites it in place; journals that do not go beside it go
// to a state folder of the test's own.
class InPlace {
public:
    InPlace() {
        WriteBytes("test2.dat", Old);
        fs::create_hard_link("test2.dat", "other.dat");
        fs::create_directory(State);
        setenv("XDG_STATE_HOME", (Dir.Path() + "/" + State).c_str(), 1);
    }
    ~InPlace() { unsetenv("XDG_STATE_HOME"); }
    // All the folder holds besides the file's two names.
    Names Leftovers() const {
        Names left;
        for (const std::string& name : FolderNames(Dir.Path()))
            if (name != "test2.dat" && name != "other.dat")
                left.push_back(name);
        return left;
    }

    static constexpr const char* State = "state";

private:
    TempDir Dir;
};

// Saves `bytes` in a child that ends at once, as a killed process does, after
// `cut` bytes of the rewrite have reached the file.
void SaveCutShort(const String& bytes, size_t cut) {
    const int code = InChild([&] {
        int pass = 0;
        ReplaceFile("test2.dat", [&](FileWriter& file) {
            // The first pass only counts and notes the bytes.
            if (++pass == 1) {
                file.Write(bytes);
                return;
            }
            file.Write(std::string_view(bytes).substr(0, cut));
            file.Flush();
            _exit(9);
        });
        return 0;
    });
    ASSERT_EQ(code, 9);
}

} // namespace

// A rewrite cut short at any point is undone by the next load, unless the
// file has changed since in a way no cut rewrite leaves it: then that change
// is kept. The journal goes either way, and the save after leaves nothing.
TEST(RollbackJournal, TheNextLoadUndoesARewriteCutShortAndKeepsLaterChanges) {
    const String foreign = Records("another program's", 30000);
    struct Case {
        const char* what;
        size_t cut;
        std::function<void()> meanwhile;
        const String& loaded;
    } cases[] = {
        {"cut before its first byte", 0, nullptr, Old},
        {"cut in its first page", 1000, nullptr, Old},
        {"cut in the middle", New.size() / 2, nullptr, Old},
        {"cut with every byte written, the old tail not yet cut off", New.size(), nullptr, Old},
        {"rewritten by another program since", New.size() / 2,
         [&] { WriteBytes("other.dat", foreign); }, foreign},
        {"finished by another program since", New.size() / 2, [&] { WriteBytes("other.dat", New); },
         New},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InPlace folder;
        SaveCutShort(New, c.cut);
        EXPECT_FALSE(folder.Leftovers().empty()) << "no journal was kept";
        if (c.meanwhile)
            c.meanwhile();
        EXPECT_EQ(ReadWholeFile("test2.dat"), c.loaded);
        EXPECT_EQ(ReadBytes("other.dat"), c.loaded);
        EXPECT_EQ(folder.Leftovers(), Names{});
        ReplaceFile("test2.dat", New.data(), New.size());
        EXPECT_EQ(ReadBytes("other.dat"), New);
        EXPECT_EQ(folder.Leftovers(), Names{});
    }
}

// A save after a save cut short undoes it first too, then saves: the file is
// the new one and nothing is left.
TEST(RollbackJournal, TheNextSaveUndoesARewriteCutShort) {
    const InPlace folder;
    SaveCutShort(New, 70000);
    const String next = Records("next", 100);
    ReplaceFile("test2.dat", next.data(), next.size());
    EXPECT_EQ(ReadBytes("other.dat"), next);
    EXPECT_EQ(folder.Leftovers(), Names{});
}

// The journal goes beside the file where this user may make one there, else
// to the state folder; a name another user planted beside it blocks nothing
// and is never played back.
TEST(RollbackJournal, AJournalPlantedByAnotherUserIsNeitherUsedNorInTheWay) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs another user";
    const InPlace folder;
    SaveCutShort(New, 5000);
    const Names ours = folder.Leftovers();
    ASSERT_EQ(ours, Names{".test2.dat.qvjournal"});
    // Another user's copy of it, as if that user had cut a save short.
    fs::rename(".test2.dat.qvjournal", "planted");
    ASSERT_EQ(chown("planted", 65534, 65534), 0);
    WriteBytes("test2.dat", Old);
    fs::rename("planted", ".test2.dat.qvjournal");
    WriteBytes("test2.dat", "a later change\r\n");
    EXPECT_EQ(ReadWholeFile("test2.dat"), "a later change\r\n");
    SaveCutShort(New, 5000);
    const Names both = folder.Leftovers();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(ReadWholeFile("test2.dat"), "a later change\r\n");
    EXPECT_EQ(folder.Leftovers(), Names{".test2.dat.qvjournal"}); // only the planted one
}

// Failures in the middle of a rewrite leave the old file byte for byte and
// report the failure: past a file-size limit, and on a full disk whose file
// system cannot reserve room beforehand (ext3 files have no extents).
TEST(RollbackJournal, AFailingRewriteLeavesTheOldFileByteForByte) {
    const String longer = Records("a longer new", 60000);
    {
        SCOPED_TRACE("a file-size limit between the old size and the new");
        const InPlace folder;
        const int code = InChild([&] {
            signal(SIGXFSZ, SIG_DFL);
            LimitFileSize(Old.size() + 100 * 1000);
            try {
                ReplaceFile("test2.dat", longer.data(), longer.size());
            } catch (const EWriteError& e) {
                return e.Message() == "Stream write error" ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadBytes("other.dat"), Old);
        EXPECT_EQ(folder.Leftovers(), Names{});
    }
    {
        SCOPED_TRACE("a full ext3 disk");
        TempDir dir;
        const bool mounted =
            geteuid() == 0 &&
            std::system("truncate -s 8M disk.img && mkfs.ext3 -q -F -m 0 disk.img 2>/dev/null && "
                        "mkdir disk && mount -o loop disk.img disk 2>/dev/null") == 0;
        if (!mounted)
            GTEST_SKIP() << "this process may not mount a file system";
        WriteBytes("disk/test2.dat", Old);
        fs::create_hard_link("disk/test2.dat", "disk/other.dat");
        // Room for the journal, not for the longer file.
        const size_t room = fs::space("disk").available;
        const String fill = "dd if=/dev/zero of=disk/filler bs=4096 count=" +
                            std::to_string((room - Old.size()) / 4096 - 16) + " 2>/dev/null";
        ASSERT_EQ(std::system(fill.c_str()), 0);
        bool reported = false;
        try {
            ReplaceFile("disk/test2.dat", longer.data(), longer.size());
        } catch (const EWriteError&) {
            reported = true;
        }
        EXPECT_TRUE(reported);
        EXPECT_EQ(ReadBytes("disk/other.dat"), Old);
        umount2("disk", MNT_DETACH);
    }
}

// Two programs save one file over and over while a third loads it, both in
// place (each through one of its names), or one in place and one by a new
// file (another user's file in a sticky folder: its owner's saver renames, a
// third user's rewrites): every load sees one whole save, and the file ends
// as one of them.
TEST(RollbackJournal, SavesAtOnceAreEachSeenWhole) {
    const String a = Records("first writer's", 8000), b = Records("second writer's", 5000);
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "one by a new file, one in place" : "both in place");
        if (sticky && geteuid() != 0)
            GTEST_SKIP() << "needs other users";
        const InPlace folder;
        if (sticky) {
            ASSERT_EQ(chmod(".", 01777), 0);
            ASSERT_EQ(chown("test2.dat", 64002, 64002), 0);
            ASSERT_EQ(chmod("test2.dat", 0666), 0);
            fs::remove("other.dat");
            ASSERT_EQ(chmod(InPlace::State, 0777), 0);
        }
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            const String& text = w == 0 ? a : b;
            writers[w] = fork();
            if (writers[w] == 0) {
                if (sticky)
                    BecomeUser(w == 0 ? 64002 : 64003, w == 0 ? 64002 : 64003);
                const char* name = w == 0 || sticky ? "test2.dat" : "other.dat";
                for (int i = 0; i < 30; ++i)
                    ReplaceFile(name, text.data(), text.size());
                _exit(0);
            }
        }
        int reads = 0, mixed = 0, status[2] = {-1, -1};
        for (bool running = true; running; ++reads) {
            const String seen = ReadWholeFile("test2.dat");
            mixed += seen != a && seen != b && seen != Old;
            running = false;
            for (int w = 0; w < 2; ++w)
                if (status[w] == -1 && waitpid(writers[w], &status[w], WNOHANG) == 0) {
                    status[w] = -1;
                    running = true;
                }
        }
        EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
        EXPECT_EQ(status[0], 0);
        EXPECT_EQ(status[1], 0);
        const String last = ReadBytes("test2.dat");
        EXPECT_TRUE(last == a || last == b);
        EXPECT_EQ(folder.Leftovers(), Names{});
    }
}
