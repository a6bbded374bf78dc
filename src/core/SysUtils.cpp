// SPDX-License-Identifier: MIT
#include <qvcombobox/SysUtils.h>

#include <cstdint>
#include <optional>

namespace qv {

String IntToStr(int value) {
    return std::to_string(value);
}

namespace {

// Returns -1 for a character that is no digit; ReadDigits compares the result with its base, so
// one helper serves decimal and hexadecimal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits from `pos` to the end of the text, at least one, with the value bounded
// by `limit`.
std::optional<uint64_t> ReadDigits(const String& text, size_t pos, int base, uint64_t limit) {
    if (pos >= text.size())
        return std::nullopt;
    uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigit(text[pos]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Checking after each digit also keeps the product from overflowing: the value is at most
        // 0xFFFFFFFF before it is multiplied by 16 or less.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

size_t HexPrefixLength(const String& text, size_t pos) {
    if (text.compare(pos, 2, "0x") == 0 || text.compare(pos, 2, "0X") == 0)
        return 2;
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X'))
        return 1;
    return 0;
}

} // namespace

int StrToIntDef(const String& text, int fallback) {
    // Only leading spaces are skipped; "5 " reaches ReadDigits with its trailing space and gives
    // the fallback.
    size_t pos = text.find_first_not_of(' ');
    if (pos == String::npos)
        return fallback;
    // The prefix is looked for before a sign, so "-$10" is taken as decimal and gives the
    // fallback.
    if (const size_t prefix = HexPrefixLength(text, pos)) {
        const auto value = ReadDigits(text, pos + prefix, 16, 0xFFFFFFFFu);
        // Hexadecimal fills all 32 bits and wraps into the sign: "$FFFFFFFF" gives -1.
        return value ? static_cast<int>(static_cast<uint32_t>(*value)) : fallback;
    }
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" gives the
    // fallback.
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    const auto value = ReadDigits(text, pos, 10, limit);
    if (!value)
        return fallback;
    // Negated in 64 bits, because 2147483648 does not fit an int before its sign is applied.
    return static_cast<int>(negative ? -static_cast<int64_t>(*value)
                                     : static_cast<int64_t>(*value));
}

// Both "%s" and "%d" insert the next argument's text as it is. Placeholders beyond the last
// argument stay in the text, so "%d of %d" with only "3" gives "3 of %d"; spare arguments are
// ignored.
String Format(const String& pattern, std::initializer_list<String> args) {
    String result;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 's' || pattern[i + 1] == 'd');
        if (placeholder && arg != args.end()) {
            result += *arg++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

} // namespace qv
