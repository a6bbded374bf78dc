// SPDX-License-Identifier: MIT
#include "TLines.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qv;

using Strings = std::vector<String>;

TEST(Lines, CopiesShareUntilOneChanges) {
    const TLines original = {"Barns", "Arnold"};
    TLines copy = original;
    EXPECT_EQ(copy[0].data(), original[0].data()) << "a copy shares the bytes";
    copy.push_back("Zorro");
    copy.set(0, "Coffee");
    copy.insert(1, "Smith");
    EXPECT_EQ(original.ToVector(), (Strings{"Barns", "Arnold"}));
    EXPECT_EQ(copy.ToVector(), (Strings{"Coffee", "Smith", "Arnold", "Zorro"}));
    EXPECT_EQ(copy[2].data(), original[1].data()) << "untouched lines are still shared";

    TLines self = original;
    self.append(self);
    EXPECT_EQ(self.ToVector(), (Strings{"Barns", "Arnold", "Barns", "Arnold"}));
}

// Lines on either side of the block size, and one far beyond it, stay where
// they were stored while more are appended.
TEST(Lines, ViewsStayValidAcrossBlocks) {
    TLines lines;
    Strings expected;
    for (size_t i = 0; i < 1000; ++i) {
        const size_t length = i == 500 ? 5 << 20 : (i * 37) % 70000;
        expected.push_back(String(length, char('a' + i % 26)));
        lines.push_back(expected.back());
    }
    EXPECT_EQ(lines.ToVector(), expected);
}

TEST(Lines, ViewsIntoABufferKeepItAlive) {
    auto buffer = std::make_shared<const String>("Coffee;48000");
    const std::string_view bytes = *buffer;
    TLines entries(buffer, {bytes.substr(0, 6)}), values(buffer, {bytes.substr(7)});
    buffer.reset();
    EXPECT_EQ(entries.ToVector(), Strings{"Coffee"});
    EXPECT_EQ(values.ToVector(), Strings{"48000"});
}

TEST(Lines, SelectSharesAndGivesEmptyLinesBeyondTheEnd) {
    const TLines source = {"a", "b", "c"};
    const TLines picked = TLines::Select(source, {2, 0, 5});
    EXPECT_EQ(picked.ToVector(), (Strings{"c", "a", ""}));
    EXPECT_EQ(picked[0].data(), source[2].data());
}

TEST(Lines, ReplacingALineOverAndOverHoldsBoundedMemory) {
    TLines lines = {"first", "second"};
    for (int i = 0; i < 100; ++i)
        lines.set(1, String(1 << 20, char('a' + i % 26)));
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], String(1 << 20, char('a' + 99 % 26)));
    EXPECT_LT(lines.HeldBytes(), size_t(4) << 20);
}
