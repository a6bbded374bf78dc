// SPDX-License-Identifier: MIT
#include "private/ListsFormat.h"
#include "ExpectRaises.h"
#include "TempDir.h"
#include "private/FileIO.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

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
                        WriteListsFile("test2.dat", LineList{"ok", text}, LineList{"1", "2"});
                    },
                    inEntry);
                if (b.byte == ';') {
                    CheckRecord(1, "x", text);
                    WriteListsFile("test2.dat", LineList{"ok", "x"}, LineList{"1", text});
                } else {
                    ExpectRaises<ERecordError>([&] { CheckRecord(1, "x", text); }, inValue);
                    ExpectRaises<ERecordError>(
                        [&] {
                            WriteListsFile("test2.dat", LineList{"ok", "x"}, LineList{"1", text});
                        },
                        inValue);
                }
            }
        }
        CheckRecord(0, String(size, '\xff'), String(size, '\x80'));
    }
}

namespace {

// Lines that are views into `bytes` at the given places.
LineList ViewsOf(const std::shared_ptr<const String>& bytes,
                 const std::vector<std::pair<size_t, size_t>>& places) {
    std::vector<std::string_view> views;
    for (const auto& [at, size] : places)
        views.emplace_back(bytes->data() + at, size);
    return LineList(bytes, views);
}

} // namespace

// Records that lie in the bytes they were read from, one line each, are saved
// as those bytes, and are still checked: views that a program made into its
// own bytes are refused as any other record would be, and no file is made.
TEST(ListsFormat, RecordsSavedAsTheBytesTheyLieInAreStillChecked) {
    TempDir dir;
    const auto loaded = std::make_shared<const String>("Coffee;48000\r\nSmith;34000\r\nx;y;z\r\n");
    const ListsRecords records = ParseLists(loaded);
    WriteListsFile("test2.dat", records.entries, records.values);
    EXPECT_EQ(ReadWholeFile("test2.dat"), *loaded);
    const std::vector<uint32_t> reversed = {2, 1, 0};
    WriteListsFile("test2.dat", LineList::Select32(records.entries, reversed),
                   LineList::Select32(records.values, reversed));
    EXPECT_EQ(ReadWholeFile("test2.dat"), "x;y;z\r\nSmith;34000\r\nCoffee;48000\r\n");

    struct Refused {
        String bytes;
        std::vector<std::pair<size_t, size_t>> entries, values;
        const char* error;
    };
    std::vector<Refused> cases = {
        {"a;b;c\r\n", {{0, 3}}, {{4, 1}}, "Cannot save record 0: its entry holds \";\""},
        {"ok;1\r\nx\ry;z\r\n",
         {{0, 2}, {6, 3}},
         {{3, 1}, {10, 1}},
         "Cannot save record 1: its entry holds a carriage return"},
        {String("x\0y;z\r\n", 7),
         {{0, 3}},
         {{4, 1}},
         "Cannot save record 0: its entry holds a NUL byte"},
        {"a;b\nc\r\n", {{0, 1}}, {{2, 3}}, "Cannot save record 0: its value holds a line feed"},
    };
    // The same far into many records in place, past the first stretch that
    // the check counts at once.
    Refused deep{"", {}, {}, "Cannot save record 100: its entry holds a carriage return"};
    for (int i = 0; i < 100; ++i, deep.bytes += "ok;1\r\n") {
        deep.entries.emplace_back(deep.bytes.size(), 2);
        deep.values.emplace_back(deep.bytes.size() + 3, 1);
    }
    deep.entries.emplace_back(deep.bytes.size(), 3);
    deep.values.emplace_back(deep.bytes.size() + 4, 1);
    deep.bytes += "x\ry;z\r\n";
    cases.push_back(deep);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto bytes = std::make_shared<const String>(c.bytes);
        ExpectRaises<ERecordError>(
            [&] {
                WriteListsFile("refused.dat", ViewsOf(bytes, c.entries), ViewsOf(bytes, c.values));
            },
            c.error);
        EXPECT_FALSE(std::filesystem::exists("refused.dat"));
    }
}

// A read tells how far it has got in the file's bytes, a step at a time; once
// every byte is counted, what remains cannot be told.
TEST(ListsFormat, AReadCountsTheBytesItHasRead) {
    String bytes;
    for (int i = 0; i < 40000; ++i)
        bytes += "Coffee;48000\r\n";
    WorkProgress progress;
    EXPECT_EQ(progress.Fraction(), -1.0) << "nothing to tell before the work begins";
    const ListsRecords records = ParseLists(std::make_shared<const String>(bytes), &progress);
    EXPECT_EQ(records.entries.Count(), 40000u);
    EXPECT_DOUBLE_EQ(progress.Fraction(), 32768.0 / 40000) << "counted every 16384 lines";
    progress.Advance(bytes.size());
    EXPECT_EQ(progress.Fraction(), -1.0);
}

namespace {

// The lists file of the records as the format defines it, made in turn.
String PairedLines(const LineList& entries, const LineList& values) {
    String bytes;
    for (size_t i = 0; i < entries.Count(); ++i)
        bytes.append(entries[i]).append(";").append(values[i]).append("\r\n");
    return bytes;
}

// A long list of records that lie every way a save meets them: loaded in
// place, lines without a separator (entry and value are the same line),
// empty values, lines longer than a part of the save holds, and, after the
// loaded ones, records added as copies.
ListsRecords MixedRecords(size_t count) {
    String text;
    for (size_t i = 0; i < count; ++i) {
        if (i % 997 == 0)
            text += "plain line " + std::to_string(i) + "\r\n";
        else if (i % 13 == 0)
            text += "empty value " + std::to_string(i) + ";\r\n";
        else if (i == count / 2)
            text += String(3 << 20, 'L') + ";" + String(5000, 'v') + "\r\n";
        else
            text += "entry " + std::to_string(i * 7919 % count) + ";" + std::to_string(i) + "\r\n";
    }
    ListsRecords records = ParseLists(std::make_shared<const String>(std::move(text)));
    for (size_t i = 0; i < 1000; ++i) {
        records.entries.Add("added " + std::to_string(i));
        records.values.Add(i % 2 ? String(6000, 'a') : "v");
    }
    return records;
}

} // namespace

// A long save of records in no order (as after a sort) is made on every core
// in parts, which must come out as the one file a save made in turn gives,
// with the error of the first record that the format cannot hold, wherever it
// lies; records as loaded are made in turn, and give the same file.
TEST(ListsFormat, ALongSaveMadeInPartsIsTheSaveMadeInTurn) {
    TempDir dir;
    const ListsRecords records = MixedRecords(300000);
    const size_t count = records.entries.Count();
    std::vector<uint32_t> reversed(count), shuffled(count);
    for (size_t i = 0; i < count; ++i) {
        reversed[i] = uint32_t(count - 1 - i);
        shuffled[i] = uint32_t(i * 48271 % count); // 48271 is a prime that does not divide count
    }
    const std::vector<uint32_t>* const orders[] = {nullptr, &reversed, &shuffled};
    for (const auto* order : orders) {
        SCOPED_TRACE(order == nullptr ? "as loaded" : order == &reversed ? "reversed" : "shuffled");
        const LineList entries =
            order ? LineList::Select32(records.entries, *order) : records.entries;
        const LineList values = order ? LineList::Select32(records.values, *order) : records.values;
        WriteListsFile("test2.dat", entries, values);
        EXPECT_TRUE(ReadWholeFile("test2.dat") == PairedLines(entries, values));
    }

    // Refused records: the first in order is the one named, and no file is
    // made, in the first part, far into the list, at its very end, and where
    // two refused records lie in different parts.
    const struct {
        std::vector<size_t> refused;
        String error;
    } cases[] = {
        {{3}, "Cannot save record 3: its entry holds \";\""},
        {{250001}, "Cannot save record 250001: its entry holds \";\""},
        {{count - 1},
         "Cannot save record " + std::to_string(count - 1) + ": its entry holds \";\""},
        {{290000, 60000}, "Cannot save record 60000: its entry holds \";\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        LineList entries = LineList::Select32(records.entries, shuffled);
        const LineList values = LineList::Select32(records.values, shuffled);
        for (const size_t at : c.refused)
            entries.Set(at, "a;b");
        std::filesystem::remove("refused.dat");
        ExpectRaises<ERecordError>([&] { WriteListsFile("refused.dat", entries, values); },
                                   c.error);
        EXPECT_FALSE(std::filesystem::exists("refused.dat"));
    }
}
