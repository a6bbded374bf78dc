// SPDX-License-Identifier: MIT
#include <qvcombobox/SysUtils.h>

#include <gtest/gtest.h>

#include <climits>

using namespace qv;

// Checks the conversions between text and int, and the filling of format placeholders. The table
// passes 0 as the default, so an expected 0 can mean refused text or a real zero. The test after
// it uses -5 to show that the caller's default is what comes back.
TEST(StrToIntDef, FollowsTheConversionRules) {
    // Hex digits are taken as a 32-bit pattern, so $FFFFFFFF gives -1, while $100000000 needs 33
    // bits and is refused. Decimal text must fit the signed range.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {" 42", 42},
        {"42 ", 0},
        {"\t42", 0},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"-0", 0},
        {"- 5", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"x10", 16},
        {"X10", 16},
        {"$FFFFFFFF", -1},
        {"$0000000FF", 255},
        {"$100000000", 0},
        {"-$10", 0},
        {"-0x10", 0},
        {"$", 0},
        {"0x", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", INT_MIN},
        {"-2147483649", 0},
        {"12.5", 0},
        {"1,000", 0},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"+", 0},
        {"-", 0},
        {"$80000000", INT_MIN},
        {"99999999999999999999", 0},
        {"0x-1", 0},
        {"$1G", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: '" + String(c.text) + "'");
        EXPECT_EQ(StrToIntDef(c.text, 0), c.expected);
    }
}

TEST(StrToIntDef, ReturnsTheGivenDefaultForInvalidText) {
    EXPECT_EQ(StrToIntDef("abc", -5), -5);
    EXPECT_EQ(StrToIntDef("12", -5), 12);
}

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(48000), "48000");
    EXPECT_EQ(IntToStr(-7), "-7");
    // INT_MIN has no positive counterpart in an int, so negating it before writing digits would
    // overflow.
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

TEST(Format, FillsPlaceholdersInOrder) {
    EXPECT_EQ(Format("Cannot assign a %s to a %s", {"nil", "TStringList"}),
              "Cannot assign a nil to a TStringList");
    EXPECT_EQ(Format("List index out of bounds (%d)", {"-1"}), "List index out of bounds (-1)");
    // A percent sign followed by a space stays as text and uses up no argument.
    EXPECT_EQ(Format("100% %s", {"sure"}), "100% sure");
}
