// SPDX-License-Identifier: MIT
#include "private/FormParser.h"

#include <qvcombobox/Exception.h>

#include <cctype>

namespace qv {

namespace {

// Builds a FormNode tree from form text by recursive descent, in one pass with one token of
// lookahead. Lexer cuts tokens on demand, and Parser keeps the current one in FToken: each parsing
// method starts with FToken on the first token of its construct and leaves it on the token just
// after. Constructing the Parser reads the first token, which Form relies on. 'object' and 'end'
// arrive as plain identifiers that Object recognises by their text. A syntax error leaves through
// Lexer::Fail as an exception, so no partial tree is returned.
struct Token {
    enum class Kind { Ident, Integer, String, Symbol, End };
    Kind kind = Kind::End;
    String text;
    long long integer = 0;
    int line = 1;
};

class Lexer {
public:
    explicit Lexer(const String& text) : FText(text) {}

    // At the end of the text the default Token goes back, whose kind is End, and further calls
    // give the same again.
    Token Next() {
        SkipBlanks();
        Token token;
        token.line = FLine;
        if (FPos >= FText.size())
            return token;
        const char c = FText[FPos];
        // The cast is needed because a byte from 0x80 up can be a negative char, for which
        // std::isalpha is undefined.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            return Identifier(token);
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-')
            return Integer(token);
        if (c == '\'')
            return Quoted(token);
        // Any other character becomes a symbol, even one the grammar has no use for; the parser
        // rejects it where it turns up.
        token.kind = Token::Kind::Symbol;
        token.text = String(1, c);
        ++FPos;
        return token;
    }

    [[noreturn]] void Fail(int line, const String& what) const {
        throw EParserError(LineMessage(line, what));
    }

private:
    void SkipBlanks() {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++FPos;
            } else if (FText.compare(FPos, 2, "//") == 0) {
                // Stops on the newline without consuming it, so that the branch above counts the
                // line.
                while (FPos < FText.size() && FText[FPos] != '\n')
                    ++FPos;
            } else {
                return;
            }
        }
    }

    // Dots are taken in, so 'Font.Style' is one token, though a dot cannot begin one.
    Token Identifier(Token token) {
        token.kind = Token::Kind::Ident;
        while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) ||
                                       FText[FPos] == '_' || FText[FPos] == '.'))
            token.text += FText[FPos++];
        return token;
    }

    Token Integer(Token token) {
        token.kind = Token::Kind::Integer;
        const size_t start = FPos;
        if (FText[FPos] == '-')
            ++FPos;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])))
            ++FPos;
        token.text = FText.substr(start, FPos - start);
        // The limit of 12 characters, sign included, keeps std::stoll below from overflowing.
        if (token.text == "-" || token.text.size() > 12)
            Fail(token.line, "Invalid number '" + token.text + "'");
        token.integer = std::stoll(token.text);
        return token;
    }

    Token Quoted(Token token) {
        token.kind = Token::Kind::String;
        ++FPos;
        for (;;) {
            // A string may not span lines, so FLine needs no update in this loop.
            if (FPos >= FText.size() || FText[FPos] == '\n')
                Fail(token.line, "Unterminated string");
            // For 'It''s' the first quote of the pair is skipped here and the second is appended
            // below, giving It's; a lone quote ends the string.
            if (FText[FPos] == '\'') {
                if (FText.compare(FPos, 2, "''") != 0)
                    break;
                ++FPos;
            }
            token.text += FText[FPos++];
        }
        ++FPos;
        return token;
    }

    // Held by reference: the text must outlive the lexer.
    const String& FText;
    size_t FPos = 0;
    int FLine = 1;
};

class Parser {
public:
    // Far beyond any real form, and well within the stack of every thread.
    static constexpr int MaxNesting = 64;

    explicit Parser(const String& text) : FLexer(text) { Advance(); }

    FormNode Form() {
        FormNode root = Object();
        if (FToken.kind != Token::Kind::End)
            FLexer.Fail(FToken.line, "Text after the final 'end'");
        return root;
    }

private:
    void Advance() { FToken = FLexer.Next(); }

    // The kind is checked too, so that a quoted '[' is not taken for a bracket.
    bool IsSymbol(char c) const {
        return FToken.kind == Token::Kind::Symbol && FToken.text[0] == c;
    }

    void Expect(char c) {
        if (!IsSymbol(c))
            FLexer.Fail(FToken.line, String("'") + c + "' expected");
        Advance();
    }

    String ExpectIdent(const char* what) {
        if (FToken.kind != Token::Kind::Ident)
            FLexer.Fail(FToken.line, String(what) + " expected");
        // Copied first, because Advance overwrites FToken.
        String text = FToken.text;
        Advance();
        return text;
    }

    // The root has depth 1, so 64 levels pass and the 65th fails before recursing further, which
    // bounds the stack used.
    FormNode Object(int depth = 1) {
        FormNode node;
        node.line = FToken.line;
        if (FToken.kind != Token::Kind::Ident || FToken.text != "object")
            FLexer.Fail(FToken.line, "'object' expected");
        if (depth > MaxNesting)
            FLexer.Fail(FToken.line, "Objects nested deeper than " + IntToStr(MaxNesting));
        Advance();
        node.objectName = ExpectIdent("Object name");
        Expect(':');
        node.className = ExpectIdent("Class name");
        for (;;) {
            if (FToken.kind == Token::Kind::End)
                FLexer.Fail(FToken.line, "'end' expected");
            if (FToken.kind == Token::Kind::Ident && FToken.text == "end") {
                Advance();
                return node;
            }
            // Children and properties go to separate lists: each keeps its source order, but how
            // they were interleaved is lost.
            if (FToken.kind == Token::Kind::Ident && FToken.text == "object")
                node.children.push_back(Object(depth + 1));
            else
                node.properties.push_back(Property());
        }
    }

    FormProperty Property() {
        FormProperty property;
        property.line = FToken.line;
        property.name = ExpectIdent("Property name");
        Expect('=');
        property.value = Value();
        return property;
    }

    FormValue Value() {
        FormValue value;
        switch (FToken.kind) {
        case Token::Kind::Integer:
            value.kind = FormValue::Kind::Integer;
            value.integer = FToken.integer;
            Advance();
            return value;
        case Token::Kind::String:
            value.kind = FormValue::Kind::String;
            value.text = FToken.text;
            Advance();
            return value;
        case Token::Kind::Ident:
            value.kind = FormValue::Kind::Ident;
            value.text = FToken.text;
            Advance();
            return value;
        default:
            break;
        }
        if (IsSymbol('['))
            return SetValue();
        if (IsSymbol('('))
            return ListValue();
        // Fail is [[noreturn]], so no return has to follow.
        FLexer.Fail(FToken.line, "Value expected");
    }

    // '[]' gives an empty set, and repeated elements are kept as written.
    FormValue SetValue() {
        FormValue value;
        value.kind = FormValue::Kind::Set;
        Advance();
        while (!IsSymbol(']')) {
            value.items.push_back(ExpectIdent("Set element"));
            if (IsSymbol(']'))
                break;
            Expect(','); // and then another element: no trailing comma
            // Without this check the loop condition would accept '[fsBold,]'.
            if (IsSymbol(']'))
                FLexer.Fail(FToken.line, "Set element expected");
        }
        Advance();
        return value;
    }

    // Strings follow one another with no separator, so a comma is an error; text that ends before
    // ')' fails the String check instead of looping on.
    FormValue ListValue() {
        FormValue value;
        value.kind = FormValue::Kind::List;
        Advance();
        while (!IsSymbol(')')) {
            if (FToken.kind != Token::Kind::String)
                FLexer.Fail(FToken.line, "String expected");
            value.items.push_back(FToken.text);
            Advance();
        }
        Advance();
        return value;
    }

    Lexer FLexer;
    Token FToken;
};

} // namespace

FormNode ParseForm(const String& text) {
    return Parser(text).Form();
}

} // namespace qv
