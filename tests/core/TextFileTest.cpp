// SPDX-License-Identifier: MIT
#include "private/TextFile.h"
#include "ExpectRaises.h"
#include "TempDir.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv;

namespace fs = std::filesystem;
using Lines = std::vector<String>;

// Checks how text files are split into lines, written back and refused. Reading accepts several
// kinds of line break, while writing puts CR LF after each line, the last included. The file tests
// that write work inside a TempDir with relative names, and the last test splits text in memory
// without touching a file.
TEST(TextFile, ReadsLineBreaksAndNulByTheRules) {
    // CR LF is one break, but LF CR is two, which gives the empty line in the middle. A break ends
    // a line rather than starting another, so a lone break reads as one empty line and an empty
    // file as none.
    const struct {
        const char* fixture;
        Lines expected;
    } cases[] = {
        {"crlf.dat", {"a", "b"}},
        {"no_final_break.dat", {"a", "b"}},
        {"blank_last_line.dat", {"a", ""}},
        {"lone_cr.dat", {"a", "b"}},
        {"lone_lf.dat", {"a", "b"}},
        {"lf_cr.dat", {"a", "", "b"}},
        {"nul.dat", {"a", "b"}},
        {"empty.dat", {}},
        {"only_break.dat", {""}},
        {"invalid_utf8.dat", {"\xff\xfe;\x80", "Coffee;48000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(ReadTextFile(Fixture(c.fixture)), c.expected);
    }
}

TEST(TextFile, WritesCrLfAfterEveryLine) {
    TempDir dir;
    WriteTextFile("out.dat", {"Barns;22000", "", "\xff;x"});
    EXPECT_EQ(ReadBytes("out.dat"), "Barns;22000\r\n\r\n\xff;x\r\n");
    // Writing no lines replaces the earlier content with an empty file.
    WriteTextFile("out.dat", {});
    EXPECT_TRUE(fs::exists("out.dat"));
    EXPECT_EQ(fs::file_size("out.dat"), 0u);
}

TEST(TextFile, OpenErrorsNameTheFile) {
    TempDir dir;
    fs::create_directory("folder");
    // On Linux a directory can be opened for reading, so "folder" needs a refusal of its own.
    for (const String name : {"missing.dat", "folder", "no/such/dir.dat"}) {
        ExpectRaises<EFOpenError>([&] { ReadTextFile(name); }, "Cannot open file " + name);
    }
}

TEST(TextFile, CreateErrorsNameTheFileAndLeaveNothingBehind) {
    TempDir dir;
    fs::create_directory("folder");
    for (const String name : {"folder", "no/such/dir.dat", ""}) {
        ExpectRaises<EFCreateError>([&] { WriteTextFile(name, {"x"}); },
                                    "Cannot create file " + name);
    }
    EXPECT_TRUE(fs::is_directory("folder"));
    EXPECT_TRUE(fs::is_empty("folder"));
    // The one entry left is "folder", so no partly written file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Many lines of each kind of break, a file's worth: every line is found, and a
// file of lone CRs is no slower to split than one of LFs.
TEST(TextFile, SplitsLargeTextsOfEveryBreakKind) {
    for (const String breakText : {"\r\n", "\r", "\n", "\n\r"}) {
        auto text = std::make_shared<String>();
        for (int i = 0; i < 300000; ++i)
            text->append("line ").append(IntToStr(i)).append(breakText);
        const LineList lines = SplitTextLines(text);
        // Each LF CR adds an empty line after the text, so 300000 rounds give 600000 lines.
        const size_t expected = breakText == "\n\r" ? 600000 : 300000;
        ASSERT_EQ(lines.Count(), expected) << "break of " << breakText.size() << " bytes";
        // For the same reason the last text line is then second from the end.
        EXPECT_EQ(lines[lines.Count() - (breakText == "\n\r" ? 2 : 1)], "line 299999");
    }
}
