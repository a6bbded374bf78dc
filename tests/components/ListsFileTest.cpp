// SPDX-License-Identifier: MIT
#include "ExpectRaises.h"
#include "Faults.h"
#include "QVComboBoxFixture.h"
#include "TempDir.h"
#include <qvcombobox/Exception.h>

#include <filesystem>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

using ListsFileTest = QVComboBoxFixture;
using Lines = std::vector<String>;
namespace fs = std::filesystem;

// Checks how the two lists travel to and from disk, one "entry;value" line ended by CR LF for each
// entry. The cases cover the split on loading, the exact bytes on saving, and what remains after a
// failure: a refused load leaves the lists alone, and a refused save leaves the old file and no
// stray file beside it. Tests that limit file size or memory, or that might hang, do their work in
// a child process, which reports through its exit code, so the limits do not reach the tests that
// follow.
TEST_F(ListsFileTest, LoadSplitsEachLineAtItsFirstSemicolon) {
    box->SetText("kept");
    // The lists start with different lengths, so a load that appended or replaced only one of them
    // would not end with eight of each.
    Fill({"old"}, {"1", "2"});
    box->SetItemIndex(0);
    box->LoadListsFromFile(Fixture("records.dat"));
    EXPECT_EQ(Entries(), (Lines{"Coffee", "Smith", "", "trail", "", "Smith", "", "last"}));
    // The value "Jr;34000" keeps its semicolon, because only the first one in a line divides it.
    EXPECT_EQ(Values(), (Lines{"48000", "Smith", "lead", "", "", "Jr;34000", "", "1"}));
    EXPECT_EQ(box->Count(), 8);
    EXPECT_EQ(box->ItemIndex(), -1);
    // Selecting index 0 replaced "kept" with "old". The load drops the selection but leaves the
    // edit text.
    EXPECT_EQ(box->Text(), "old");
}

TEST_F(ListsFileTest, LoadOfAnEmptyFileEmptiesBothLists) {
    FillSamples();
    box->LoadListsFromFile(Fixture("empty.dat"));
    EXPECT_EQ(box->Items()->Count(), 0);
    EXPECT_EQ(box->Count(), 0);
}

TEST_F(ListsFileTest, FailedLoadChangesNothing) {
    TempDir dir;
    fs::create_directory("folder");
    FillSamples();
    // A selection is made first, so that a load which cleared the lists and filled them again
    // would be noticed by the lost index.
    box->SetItemIndex(5);
    // One name does not exist and the other is a folder; both must give the same error.
    for (const String name : {"test.dat", "folder"}) {
        ExpectRaises<EFOpenError>([&] { box->LoadListsFromFile(name); },
                                  "Cannot open file " + name);
        EXPECT_EQ(Entries(), SampleEntries());
        EXPECT_EQ(Values(), SampleValues());
        EXPECT_EQ(box->ItemIndex(), 5);
    }
}

TEST_F(ListsFileTest, SaveWritesPairedLinesWithCrLf) {
    TempDir dir;
    FillSamples();
    // An eighth value with no entry to go with it. It must not reach the file, which stays at the
    // 99 bytes of the seven samples.
    box->ValueList()->Add("surplus");
    box->SaveListsToFile("test2.dat");
    const String bytes = ReadBytes("test2.dat");
    EXPECT_EQ(bytes.size(), 99u);
    EXPECT_EQ(bytes.substr(0, 13), "Barns;22000\r\n");
    // The last record ends in CR LF too: 8 + 1 + 5 + 2 = 16 bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 16), "Yamamoto;15000\r\n");
    EXPECT_EQ(Values().size(), 8u) << "a save changes nothing";
}

TEST_F(ListsFileTest, SaveOfNoEntriesWritesAnEmptyFile) {
    TempDir dir;
    // Old content makes sure that saving nothing still replaces the file, rather than skipping the
    // write.
    WriteBytes("test2.dat", "old");
    box->SaveListsToFile("test2.dat");
    EXPECT_EQ(fs::file_size("test2.dat"), 0u);
}

TEST_F(ListsFileTest, SaveWithTooFewValuesRaisesBeforeTouchingTheFile) {
    TempDir dir;
    WriteBytes("test2.dat", "old\r\n");
    // Seven entries but three values: index 3 is the first without a value, hence the 3 in the
    // message.
    Fill(SampleEntries(), {"1", "2", "3"});
    ExpectRaises<EStringListError>([&] { box->SaveListsToFile("test2.dat"); },
                                   "List index out of bounds (3)");
    EXPECT_EQ(ReadBytes("test2.dat"), "old\r\n");
}

TEST_F(ListsFileTest, SaveToAFolderRaisesCreateError) {
    TempDir dir;
    fs::create_directory("test2.dat");
    FillSamples();
    ExpectRaises<EFCreateError>([&] { box->SaveListsToFile("test2.dat"); },
                                "Cannot create file test2.dat");
    EXPECT_TRUE(fs::is_directory("test2.dat"));
}

TEST_F(ListsFileTest, SaveThenLoadGivesBackTheRecords) {
    TempDir dir;
    // Lines on either side of the save's 1 MiB buffer, too.
    const Lines entries = {"\xff\xfe", String(10000, 'e'), "", String(1500000, 'E'), "Coffee"};
    // The first value holds a semicolon, which survives because its entry has none. The third
    // record is empty on both sides and is written as a lone ";".
    const Lines values = {"\x80;x", String(20000, 'v'), "", String(3000000, 'V'), "48000"};
    Fill(entries, values);
    box->SaveListsToFile("round.dat");
    box->ClearLists();
    box->LoadListsFromFile("round.dat");
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(Values(), values);
}

namespace {
const String OldFile = "old\r\n";
// The samples once (99 bytes), 100 times and 1000 times: on either side of
// every write buffer.
const int SampleCopies[] = {1, 100, 1000};
} // namespace

TEST_F(ListsFileTest, SaveOnAFullDiskRaisesAndKeepsTheOldFile) {
    const FullDisk disk("test2.dat", OldFile);
    // Mounting needs rights that an ordinary test run may lack, so the test is skipped then, not
    // failed.
    if (!disk.Mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const String name = disk.File();
    for (int copies : SampleCopies) {
        // This loop runs in the test's own process, where the samples of the last round are still
        // in the lists. Without clearing, the second round would save 101 copies.
        box->ClearLists();
        for (int i = 0; i < copies; ++i)
            FillSamples();
        ExpectRaises<EWriteError>([&] { box->SaveListsToFile(name); }, "Stream write error");
        EXPECT_EQ(ReadBytes(name), OldFile) << copies;
        // Only the old file and the one that fills the disk may be there: a partly written file
        // must not stay behind.
        EXPECT_EQ(FolderNames(disk.Path()), (std::vector<std::string>{"filler", "test2.dat"}));
    }
}

TEST_F(ListsFileTest, SaveOverAFileSizeLimitRaisesInsteadOfEndingTheProgram) {
    TempDir dir;
    WriteBytes("test2.dat", OldFile);
    for (int copies : SampleCopies) {
        const int code = InChild([&] {
            // The default action of SIGXFSZ ends the process. Setting it here, whatever was
            // inherited, makes the save itself responsible for surviving the signal.
            signal(SIGXFSZ, SIG_DFL);
            for (int i = 0; i < copies; ++i)
                FillSamples();
            // Fifty bytes is less than the 99 of a single copy, so even the smallest save crosses
            // the limit.
            LimitFileSize(50);
            return Raises<EWriteError>([&] { box->SaveListsToFile("test2.dat"); },
                                       "Stream write error")
                       ? 0
                       : 1;
        });
        EXPECT_EQ(code, 0) << copies;
        EXPECT_EQ(ReadBytes("test2.dat"), OldFile);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"test2.dat"});
    }
}

TEST_F(ListsFileTest, LoadRefusesSpecialFilesAtOnce) {
    TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. Reading
    // /dev/zero, the other name, never reaches an end.
    ASSERT_EQ(mkfifo("test.dat", 0644), 0);
    FillSamples();
    for (const String name : {"test.dat", "/dev/zero"}) {
        const int code = InChild([&] {
            // If the load hangs, the alarm ends the child after ten seconds, and the exit code is
            // then not 0.
            alarm(10);
            return Raises<EFOpenError>([&] { box->LoadListsFromFile(name); },
                                       "Cannot open file " + name)
                       ? 0
                       : 1;
        });
        EXPECT_EQ(code, 0) << name;
    }
    EXPECT_EQ(Entries(), SampleEntries());
}

TEST_F(ListsFileTest, NamesAreBytes) {
    TempDir dir;
    const String name = "\xe9t\xe9.dat"; // Latin-1, not UTF-8
    FillSamples();
    box->SaveListsToFile(name);
    // The folder must list the very same bytes, with no conversion of the name on the way to disk.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{name});
    box->ClearLists();
    box->LoadListsFromFile(name);
    EXPECT_EQ(Entries(), SampleEntries());
    EXPECT_EQ(Values(), SampleValues());
}

// Low memory: the child's address space may grow by a few megabytes only, far
// less than a load or a sort of these lists needs.
TEST_F(ListsFileTest, OutOfMemoryRaisesTheLibrarysErrorAndChangesNothing) {
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own reservations defeat an address-space limit";
    TempDir dir;
    {
        // The inner block frees this text of about 32 MB before the child starts, so the child
        // does not carry it along.
        String big;
        for (int i = 0; i < 1000000; ++i)
            big += "an entry of some length;" + IntToStr(i) + "\r\n";
        WriteBytes("test.dat", big);
    }
    const int code = InChild([&] {
        FillSamples();
        // The samples are filled in before the limit, so that only the load meets it. 8 << 20 is 8
        // MiB, about a quarter of the file.
        LimitAddressSpaceGrowth(8 << 20);
        if (!Raises<EOutOfResources>([&] { box->LoadListsFromFile("test.dat"); },
                                     "Unable to insert a line"))
            return 1;
        // Entries and Values build copies, which need memory of their own, so the limit goes
        // first. Exit code 1 means the wrong error or none, 2 means changed lists.
        LiftAddressSpaceLimit();
        return Entries() == SampleEntries() && Values() == SampleValues() ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
}

// A save that runs out of memory says so, and leaves the file as it was.
TEST_F(ListsFileTest, ASaveOutOfMemorySaysSoAndKeepsTheFile) {
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own reservations defeat an address-space limit";
    TempDir dir;
    WriteBytes("test2.dat", "old\r\n");
    const int code = InChild([&] {
        // The vectors and both lists are built before the limit is set, so the memory that runs
        // out is the save's own.
        std::vector<String> entries(100000, "an entry of some length"), values(100000, "48000");
        box->Items()->SetAll(entries);
        box->ValueList()->SetAll(values);
        LimitAddressSpaceGrowth(64 << 10); // far less than the writer's buffer of a megabyte
        if (!Raises<EOutOfMemory>([&] { box->SaveListsToFile("test2.dat"); },
                                  "Not enough memory to save test2.dat"))
            return 1;
        LiftAddressSpaceLimit();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes("test2.dat"), "old\r\n");
}

namespace {
using namespace std::string_literals;

// A record that a lists file cannot give back unchanged, placed at index 3
// among the samples, and the message that names it.
struct UnheldRecord {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    String entry, value, message;
};

// A semicolon in an entry would move the split: "Smith;Jr" with "34000" would load as "Smith" with
// "Jr;34000". The s suffix keeps NUL bytes, at which a string made from a plain literal would end.
// "34\0" stands apart from "000" because an octal escape takes up to three digits. In the last row
// both halves are bad, and the entry is named first.
const UnheldRecord UnheldRecords[] = {
    {"SemicolonInEntry", "Smith;Jr", "34000", "Cannot save record 3: its entry holds \";\""},
    {"EntryStartsWithSemicolon", ";Smith", "34000", "Cannot save record 3: its entry holds \";\""},
    {"EntryEndsWithSemicolon", "Smith;", "", "Cannot save record 3: its entry holds \";\""},
    {"CrLfInEntry", "line1\r\nline2", "1",
     "Cannot save record 3: its entry holds a carriage return"},
    {"LfInEntry", "a\nb", "1", "Cannot save record 3: its entry holds a line feed"},
    {"CrEndsEntry", "a\r", "1", "Cannot save record 3: its entry holds a carriage return"},
    {"NulInEntry", "a\0b"s, "1", "Cannot save record 3: its entry holds a NUL byte"},
    {"NulAloneInEntry", "\0"s, "1", "Cannot save record 3: its entry holds a NUL byte"},
    {"CrInValue", "Smith", "34\r000", "Cannot save record 3: its value holds a carriage return"},
    {"LfEndsValue", "Smith", "34000\n", "Cannot save record 3: its value holds a line feed"},
    {"NulInValue", "Smith",
     "34\0"s
     "000",
     "Cannot save record 3: its value holds a NUL byte"},
    {"EntryBeforeValue", "a;b", "c\n", "Cannot save record 3: its entry holds \";\""},
};

class UnheldRecordTest : public QVComboBoxFixture,
                         public ::testing::WithParamInterface<UnheldRecord> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Records, UnheldRecordTest, ::testing::ValuesIn(UnheldRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// The save refuses the record before the file is touched: the old file stays
// byte for byte, nothing is left beside it, the lists are as they were.
TEST_P(UnheldRecordTest, SaveRefusesItAndKeepsTheOldFile) {
    TempDir dir;
    const String old = "Barns;22000\r\nold file\r\n";
    WriteBytes("test2.dat", old);
    Lines entries = SampleEntries(), values = SampleValues();
    // Index 3 matches the number in the messages, which count records from zero.
    entries[3] = GetParam().entry;
    values[3] = GetParam().value;
    entries[5] = "later;bad\r"; // only the first such record is named
    Fill(entries, values);
    ExpectRaises<ERecordError>([&] { box->SaveListsToFile("test2.dat"); }, GetParam().message);
    EXPECT_EQ(ReadBytes("test2.dat"), old);
    // Nothing but the old file may be in the folder, so a temporary file would fail here.
    EXPECT_EQ(FolderNames(), Lines{"test2.dat"});
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(Values(), values);
    // A file that does not exist yet is not made either.
    ExpectRaises<ERecordError>([&] { box->SaveListsToFile("new.dat"); }, GetParam().message);
    EXPECT_EQ(FolderNames(), Lines{"test2.dat"});
}

// Everything else the format holds saves and loads back unchanged: a ";" in a
// value, an empty entry with the value ";", a byte-order mark, bytes that are no
// UTF-8, a lone CR or NUL beyond the last entry (surplus values are not written).
TEST_F(ListsFileTest, RecordsTheFormatHoldsComeBackUnchanged) {
    TempDir dir;
    // The byte-order mark is a literal of its own because a hex escape has no length limit and
    // would swallow the "Ba" of "Barns".
    const Lines entries = {"",
                           "\xef\xbb\xbf"
                           "Barns",
                           "\xff\xfe\x80",
                           "Smith",
                           "",
                           " "};
    // Eight values for six entries. The first record is written as ";;" and splits at the first
    // semicolon into an empty entry and the value ";". The last two values would be refused if
    // they belonged to an entry.
    const Lines values = {";", "22000", "\xc3", "Jr;34000;x", "", ";;", "\r\n", "a\0b"s};
    Fill(entries, values);
    box->SaveListsToFile("test2.dat");
    box->ClearLists();
    box->LoadListsFromFile("test2.dat");
    EXPECT_EQ(Entries(), entries);
    // Only the six values that had an entry come back.
    EXPECT_EQ(Values(), Lines(values.begin(), values.begin() + 6));
}
