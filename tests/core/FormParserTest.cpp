// SPDX-License-Identifier: MIT
#include "private/FormParser.h"
#include "ExpectRaises.h"
#include <qvcombobox/Exception.h>

#include <gtest/gtest.h>

using namespace qv;

// Feeds form text to ParseForm and checks both outcomes: the tree of FormNode objects built from
// well-formed text, and the EParserError raised for malformed text. Line numbers count from 1 and
// matter on both sides, since nodes and properties record them and error messages begin with them.
TEST(FormParser, ReadsObjectsPropertiesAndValues) {
    const FormNode root = ParseForm("object fmMain: TfmMain\n"
                                    "  Left = -217\n"
                                    "  Caption = 'It''s \"test.dat\"'\n"
                                    "  Font.Style = [fsBold, fsItalic]\n"
                                    "  Anchors = []\n"
                                    "  OnCreate = FormCreate // a comment\n"
                                    "  object mem1: TMemo\n"
                                    "    Lines.Strings = (\n"
                                    "      'Barns'\n"
                                    "      '')\n"
                                    "  end\n"
                                    "end\n");
    EXPECT_EQ(root.objectName, "fmMain");
    EXPECT_EQ(root.className, "TfmMain");
    // ASSERT, not EXPECT: the checks below index into properties, so a wrong count has to end the
    // test here.
    ASSERT_EQ(root.properties.size(), 5u);
    EXPECT_EQ(root.properties[0].value.integer, -217);
    // A doubled quote inside a string stands for one quote, while double quotes are ordinary
    // characters.
    EXPECT_EQ(root.properties[1].value.text, "It's \"test.dat\"");
    EXPECT_EQ(root.properties[2].name, "Font.Style");
    EXPECT_EQ(root.properties[2].value.items, (std::vector<String>{"fsBold", "fsItalic"}));
    EXPECT_EQ(root.properties[3].value.kind, FormValue::Kind::Set);
    EXPECT_TRUE(root.properties[3].value.items.empty());
    EXPECT_EQ(root.properties[4].value.kind, FormValue::Kind::Ident);
    EXPECT_EQ(root.properties[4].line, 6);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].line, 7);
    // The empty string in the list stays an item of its own instead of being dropped.
    EXPECT_EQ(root.children[0].properties[0].value.items, (std::vector<String>{"Barns", ""}));
}

TEST(FormParser, ErrorsNameTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"object a: TForm\n  Left 3\nend", "Line 2: '=' expected"},
        {"object a: TForm\n  Caption = 'open\nend", "Line 2: Unterminated string"},
        {"object a: TForm\n  Left = 1\n", "Line 3: 'end' expected"},
        {"thing a: TForm\nend", "Line 1: 'object' expected"},
        {"object a: TForm\nend\nend", "Line 3: Text after the final 'end'"},
        {"object a: TForm\n  Lines.Strings = (\n  1)\nend", "Line 3: String expected"},
        {"object a: TForm\n  Left = =\nend", "Line 2: Value expected"},
        {"object a: TForm\n  Left = 1234567890123\nend", "Line 2: Invalid number '1234567890123'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectRaises<EParserError>([&] { ParseForm(c.text); }, c.message);
    }
}

TEST(FormParser, NestingHasALimitThatNamesTheLine) {
    auto nested = [](int depth) {
        String text;
        for (int i = 0; i < depth; ++i)
            text += "object o" + IntToStr(i) + ": TPanel\n";
        for (int i = 0; i < depth; ++i)
            text += "end\n";
        return text;
    };
    EXPECT_NO_THROW(ParseForm(nested(64)));
    // One level past the limit and thousands past it give the same message, so parsing has to stop
    // at the 65th object, however much nesting follows.
    for (int depth : {65, 8000}) {
        ExpectRaises<EParserError>([&] { ParseForm(nested(depth)); },
                                   "Line 65: Objects nested deeper than 64");
    }
}
