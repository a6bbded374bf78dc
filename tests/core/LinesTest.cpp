// SPDX-License-Identifier: MIT
#include "private/LineStorageProbe.h"
#include <qvcombobox/LineList.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace qv;

using Strings = std::vector<String>;

TEST(Lines, CopiesShareUntilOneChanges) {
    const LineList original = {"Barns", "Arnold"};
    LineList copy = original;
    EXPECT_EQ(copy[0].data(), original[0].data()) << "a copy shares the bytes";
    copy.Add("Zorro");
    copy.Set(0, "Coffee");
    copy.Insert(1, "Smith");
    EXPECT_EQ(original.ToVector(), (Strings{"Barns", "Arnold"}));
    EXPECT_EQ(copy.ToVector(), (Strings{"Coffee", "Smith", "Arnold", "Zorro"}));
    EXPECT_EQ(copy[2].data(), original[1].data()) << "untouched lines are still shared";

    LineList self = original;
    self.AddAll(self);
    EXPECT_EQ(self.ToVector(), (Strings{"Barns", "Arnold", "Barns", "Arnold"}));
}

// Lines on either side of the block size, and one far beyond it, stay where
// they were stored while more are appended.
TEST(Lines, ViewsStayValidAcrossBlocks) {
    LineList lines;
    Strings expected;
    for (size_t i = 0; i < 1000; ++i) {
        const size_t length = i == 500 ? 5 << 20 : (i * 37) % 70000;
        expected.push_back(String(length, char('a' + i % 26)));
        lines.Add(expected.back());
    }
    EXPECT_EQ(lines.ToVector(), expected);
}

TEST(Lines, ViewsIntoABufferKeepItAlive) {
    auto buffer = std::make_shared<const String>("Coffee;48000");
    const std::string_view bytes = *buffer;
    LineList entries(buffer, {bytes.substr(0, 6)}), values(buffer, {bytes.substr(7)});
    buffer.reset();
    EXPECT_EQ(entries.ToVector(), Strings{"Coffee"});
    EXPECT_EQ(values.ToVector(), Strings{"48000"});
}

TEST(Lines, SelectSharesAndGivesEmptyLinesBeyondTheEnd) {
    const LineList source = {"a", "b", "c"};
    for (const LineList& picked :
         {LineList::Select(source, {2, 0, 5}), LineList::Select32(source, {2, 0, 5})}) {
        EXPECT_EQ(picked.ToVector(), (Strings{"c", "a", ""}));
        EXPECT_EQ(picked[0].data(), source[2].data());
    }
}

// Lists selected through one shared order read their source's lines through
// it, and every change, insert or append (theirs, or of a list they are added
// to) works on lines of the list's own, leaving the others as they were.
TEST(Lines, SelectSharedReadsThroughTheOrderUntilChanged) {
    const LineList source = {"a", "b", "c"};
    const auto order =
        std::make_shared<const std::vector<uint32_t>>(std::vector<uint32_t>{2, 0, 5});
    const LineList picked = LineList::SelectShared(source, order);
    EXPECT_EQ(picked.ToVector(), (Strings{"c", "a", ""}));
    EXPECT_EQ(picked[0].data(), source[2].data());
    EXPECT_EQ(LineList::SelectShared(picked, order).ToVector(), (Strings{"", "c", ""}));
    LineList changed = picked, added = {"x"}, inserted = {"y"};
    changed.Set(1, "d");
    changed.Add("e");
    added.AddAll(picked);
    inserted.InsertAll({0, 0, 1}, picked);
    EXPECT_EQ(changed.ToVector(), (Strings{"c", "d", "", "e"}));
    EXPECT_EQ(added.ToVector(), (Strings{"x", "c", "a", ""}));
    EXPECT_EQ(inserted.ToVector(), (Strings{"c", "a", "y", ""}));
    EXPECT_EQ(picked.ToVector(), (Strings{"c", "a", ""}));
    EXPECT_EQ(LineList::SelectShared(source, std::make_shared<const std::vector<uint32_t>>(
                                                 std::vector<uint32_t>{0, 1, 2}))[0]
                  .data(),
              source[0].data()); // in order already: the source itself
}

TEST(Lines, ReplacingALineOverAndOverHoldsBoundedMemory) {
    LineList lines = {"first", "second"};
    for (int i = 0; i < 100; ++i)
        lines.Set(1, String(1 << 20, char('a' + i % 26)));
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], String(1 << 20, char('a' + 99 % 26)));
    EXPECT_LT(LineStorageProbe::HeldBytes(lines), size_t(4) << 20);
}

namespace {

// The lines of "a;b\n" repeated: each line of the buffer split at its ";".
struct SharedBuffer {
    explicit SharedBuffer(size_t lines) {
        String text;
        for (size_t i = 0; i < lines; ++i)
            text += "entry" + std::to_string(i) + ";" + std::to_string(i * 7) + "\n";
        bytes = std::make_shared<const String>(std::move(text));
        entries = LineList(bytes);
        values = LineList(bytes);
        std::string_view rest = *bytes;
        while (!rest.empty()) {
            const size_t end = rest.find('\n'), separator = rest.find(';');
            entries.AddView(rest.substr(0, separator));
            values.AddView(rest.substr(separator + 1, end - separator - 1));
            rest.remove_prefix(end + 1);
        }
    }
    std::shared_ptr<const String> bytes;
    LineList entries, values;
};

size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

// A file's lines lie in its one buffer and are held in 8 bytes each, not as
// 16-byte views.
TEST(Lines, AFilesLinesTakeEightBytesEach) {
    const size_t before = HeapBytes();
    {
        auto bytes = std::make_shared<const String>(String(1000000, '\n'));
        const size_t withBuffer = HeapBytes();
        LineList lines(bytes);
        lines.Reserve(1000000);
        for (size_t i = 0; i < 1000000; ++i)
            lines.AddView(std::string_view(*bytes).substr(i, 0));
        EXPECT_LE(HeapBytes() - withBuffer, 8u * 1000000 + 4096);
        EXPECT_EQ(lines.Count(), 1000000u);
    }
    EXPECT_LE(HeapBytes(), before + 4096);
}

// Every change to such a list, and every mix of it with other lists, keeps
// each line's bytes, whichever way the lines end up held.
TEST(Lines, LinesOfABufferStayWholeThroughEveryChange) {
    SharedBuffer file(2000);
    const LineList original = file.entries;
    EXPECT_EQ(file.entries[1999], "entry1999");
    EXPECT_EQ(file.values[3], "21");
    EXPECT_EQ(file.entries[5].data(), file.bytes->data() + file.bytes->find("entry5;"));

    LineList both = file.entries;
    both.AddAll(file.values); // two lists of one buffer
    EXPECT_EQ(both.Count(), 4000u);
    EXPECT_EQ(both[2000], "0");
    EXPECT_EQ(both[1999], "entry1999");

    LineList changed = file.entries;
    changed.Add("appended");
    changed.Insert(0, "first");
    changed.Set(2, String(100000, 'x')); // beyond a block of its own
    changed.AddView("not in the buffer");
    EXPECT_EQ(changed[0], "first");
    EXPECT_EQ(changed[1], "entry0");
    EXPECT_EQ(changed[2], String(100000, 'x'));
    EXPECT_EQ(changed[2001], "appended");
    EXPECT_EQ(changed[2002], "not in the buffer");
    EXPECT_EQ(changed.Count(), 2003u);
    EXPECT_EQ(file.entries, original) << "the shared list is untouched";

    LineList copy = file.entries; // where the shared places have room for more
    copy.AddView(file.values[1]); // a line of the buffer, added to the copy only
    EXPECT_EQ(copy.Count(), 2001u);
    EXPECT_EQ(copy[2000], "7");
    EXPECT_EQ(file.entries, original) << "the shared list is untouched";

    LineList mixed = {"a", "b"};
    mixed.AddAll(file.values);
    mixed.AddAll(LineList{"", ""});
    EXPECT_EQ(mixed[2], "0");
    EXPECT_EQ(mixed[2001], "13993");
    EXPECT_EQ(mixed[2002], "");

    const LineList picked = LineList::Select(file.values, {1999, 0, 5000});
    EXPECT_EQ(picked.ToVector(), (Strings{"13993", "0", ""}));
    EXPECT_EQ(picked[0].data(), file.values[1999].data());

    LineList empties = {"", "", ""};
    empties.Add("now with bytes");
    empties.AddAll(file.entries);
    EXPECT_EQ(empties[3], "now with bytes");
    EXPECT_EQ(empties[4], "entry0");
    EXPECT_EQ(empties.Count(), 2004u);
}

// Lines inserted in one pass land where a run of single inserts from the back
// would put them, at the front, between, on one place and at the end.
TEST(Lines, InsertAllPutsEachLineBeforeItsPlace) {
    SharedBuffer file(4);
    const struct {
        const char* name;
        LineList into;
    } cases[] = {{"views", {"a", "b", "c", "d"}}, {"a file's lines", file.entries}, {"empty", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineList lines = c.into;
        const size_t n = lines.Count();
        const std::vector<size_t> before = {0, std::min<size_t>(2, n), std::min<size_t>(2, n), n};
        const LineList added = {"w", "x", "y", "z"};
        Strings expected = c.into.ToVector();
        for (size_t k = before.size(); k-- > 0;)
            expected.insert(expected.begin() + std::ptrdiff_t(before[k]), String(added[k]));
        lines.InsertAll(before, added);
        EXPECT_EQ(lines.ToVector(), expected);
        EXPECT_EQ(c.into.Count(), n) << "the list it was copied from is untouched";
    }
    LineList self = {"p", "q"};
    self.InsertAll({1, 2}, self);
    EXPECT_EQ(self.ToVector(), (Strings{"p", "p", "q", "q"}));
}

// A pass over many lines at one call's cost gives each line as indexing
// does, whichever way the lines are held; copies know they hold the same
// lines until one of them changes.
TEST(Lines, ViewsGiveTheLinesAndCopiesKnowTheyShare) {
    SharedBuffer file(2000);
    LineList narrow = file.entries;
    narrow.Set(7, ""); // an empty line among them
    LineList wide = file.entries;
    wide.Set(2, String(100000, 'x')); // a line beyond the buffer's block
    for (const LineList* lines : {&narrow, &wide}) {
        for (const auto& [first, count] :
             {std::pair<size_t, size_t>{0, 0}, {0, 2000}, {5, 300}, {1999, 1}}) {
            std::vector<std::string_view> views(count);
            lines->Views(first, count, views.data());
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(views[i], (*lines)[first + i]) << "line " << first + i;
        }
    }
    LineList copy = narrow;
    EXPECT_TRUE(copy.SharesLinesWith(narrow));
    EXPECT_FALSE(copy.SharesLinesWith(wide));
    copy.Add("more");
    EXPECT_FALSE(copy.SharesLinesWith(narrow));
}
