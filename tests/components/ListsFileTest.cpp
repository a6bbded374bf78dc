#include "Exception.h"
#include "QVComboBoxFixture.h"
#include "TempDir.h"

#include <filesystem>

using ListsFileTest = QVComboBoxFixture;
using Lines = std::vector<String>;
namespace fs = std::filesystem;

TEST_F(ListsFileTest, LoadSplitsEachLineAtItsFirstSemicolon) {
    box->SetText("kept");
    Fill({"old"}, {"1", "2"});
    box->SetItemIndex(0);
    box->LoadListsFromFile(Fixture("records.dat"));
    EXPECT_EQ(Entries(), (Lines{"Coffee", "Smith", "", "trail", "", "Smith", "", "last"}));
    EXPECT_EQ(Values(), (Lines{"48000", "Smith", "lead", "", "", "Jr;34000", "", "1"}));
    EXPECT_EQ(box->Count(), 8);
    EXPECT_EQ(box->ItemIndex(), -1);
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
    box->SetItemIndex(5);
    for (const String name : {"test.dat", "folder"}) {
        try {
            box->LoadListsFromFile(name);
            FAIL() << name;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + name);
        }
        EXPECT_EQ(Entries(), SampleEntries());
        EXPECT_EQ(Values(), SampleValues());
        EXPECT_EQ(box->ItemIndex(), 5);
    }
}

TEST_F(ListsFileTest, SaveWritesPairedLinesWithCrLf) {
    TempDir dir;
    FillSamples();
    box->ValueList()->Add("surplus");
    box->SaveListsToFile("test2.dat");
    const String bytes = ReadBytes("test2.dat");
    EXPECT_EQ(bytes.size(), 99u);
    EXPECT_EQ(bytes.substr(0, 13), "Barns;22000\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 16), "Yamamoto;15000\r\n");
    EXPECT_EQ(Values().size(), 8u) << "a save changes nothing";
}

TEST_F(ListsFileTest, SaveOfNoEntriesWritesAnEmptyFile) {
    TempDir dir;
    WriteBytes("test2.dat", "old");
    box->SaveListsToFile("test2.dat");
    EXPECT_EQ(fs::file_size("test2.dat"), 0u);
}

TEST_F(ListsFileTest, SaveWithTooFewValuesRaisesBeforeTouchingTheFile) {
    TempDir dir;
    WriteBytes("test2.dat", "old\r\n");
    Fill(SampleEntries(), {"1", "2", "3"});
    try {
        box->SaveListsToFile("test2.dat");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (3)");
    }
    EXPECT_EQ(ReadBytes("test2.dat"), "old\r\n");
}

TEST_F(ListsFileTest, SaveToAFolderRaisesCreateError) {
    TempDir dir;
    fs::create_directory("test2.dat");
    FillSamples();
    try {
        box->SaveListsToFile("test2.dat");
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file test2.dat");
    }
    EXPECT_TRUE(fs::is_directory("test2.dat"));
}

TEST_F(ListsFileTest, SaveThenLoadGivesBackTheRecords) {
    TempDir dir;
    const Lines entries = {"\xff\xfe", String(10000, 'e'), "", "Coffee"};
    const Lines values = {"\x80;x", String(20000, 'v'), "", "48000"};
    Fill(entries, values);
    box->SaveListsToFile("round.dat");
    box->ClearLists();
    box->LoadListsFromFile("round.dat");
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(Values(), values);
}
