// SPDX-License-Identifier: MIT
#include "private/ListsFormat.h"
#include "ExpectRaises.h"
#include "TempDir.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

using namespace qv;

// Every byte a paired line cannot hold is found wherever it stands in a record
// of any length, on either side of each eight-byte word; a ";" in a value is
// held everywhere.
TEST(ListsFormat, TheCheckFindsEveryUnheldByteAtEveryPlace) {
    TempDir dir;
    const struct {
        char byte;
        const char* name;
    } bytes[] = {
        {'\r', "a carriage return"}, {'\n', "a line feed"}, {'\0', "a NUL byte"}, {';', "\";\""}};
    for (size_t size = 1; size <= 25; ++size) {
        for (size_t at = 0; at < size; ++at) {
            for (const auto& b : bytes) {
                String text(size, 'x');
                text[at] = b.byte;
                SCOPED_TRACE(::testing::Message()
                             << "size " << size << ", at " << at << ", " << b.name);
                const String inEntry = String("Cannot save record 1: its entry holds ") + b.name;
                const String inValue = String("Cannot save record 1: its value holds ") + b.name;
                ExpectRaises<ERecordError>([&] { CheckRecord(1, text, "2"); }, inEntry);
                // The save checks each record where it copies it to.
                ExpectRaises<ERecordError>(
                    [&] {
                        WriteListsFile("test2.dat", TLines{"ok", text}, TLines{"1", "2"});
                    },
                    inEntry);
                if (b.byte == ';') {
                    CheckRecord(1, "x", text);
                    WriteListsFile("test2.dat", TLines{"ok", "x"}, TLines{"1", text});
                } else {
                    ExpectRaises<ERecordError>([&] { CheckRecord(1, "x", text); }, inValue);
                    ExpectRaises<ERecordError>(
                        [&] {
                            WriteListsFile("test2.dat", TLines{"ok", "x"}, TLines{"1", text});
                        },
                        inValue);
                }
            }
        }
        CheckRecord(0, String(size, '\xff'), String(size, '\x80'));
    }
}

// A read tells how far it has got in the file's bytes, a step at a time; once
// every byte is counted, what remains cannot be told.
TEST(ListsFormat, AReadCountsTheBytesItHasRead) {
    String bytes;
    for (int i = 0; i < 40000; ++i)
        bytes += "Coffee;48000\r\n";
    TWorkProgress progress;
    EXPECT_EQ(progress.Fraction(), -1.0) << "nothing to tell before the work begins";
    const ListsRecords records = ParseLists(std::make_shared<const String>(bytes), &progress);
    EXPECT_EQ(records.entries.size(), 40000u);
    EXPECT_DOUBLE_EQ(progress.Fraction(), 32768.0 / 40000) << "counted every 16384 lines";
    progress.Advance(bytes.size());
    EXPECT_EQ(progress.Fraction(), -1.0);
}
