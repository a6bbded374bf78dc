// SPDX-License-Identifier: MIT
// StrToIntDef against a reference built another way: the text is matched
// against the two forms as patterns, and the digits are valued by the standard
// library's own conversion.

#include <qvcombobox/SysUtils.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>

using namespace qv;

namespace {

std::optional<int> Reference(const String& text) {
    static const std::regex decimal("^ *([+-]?)0*([0-9]+)$");
    static const std::regex hexadecimal("^ *(\\$|x|X|0x|0X)0*([0-9A-Fa-f]+)$");
    std::smatch match;
    if (std::regex_match(text, match, decimal)) {
        const String digits = match[2];
        if (digits.size() > 10)
            return std::nullopt;
        const long long magnitude = std::stoll(digits);
        const long long value = match[1] == "-" ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(value);
    }
    if (std::regex_match(text, match, hexadecimal)) {
        const String digits = match[2];
        if (digits.size() > 8)
            return std::nullopt;
        return static_cast<int>(static_cast<uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64)
        return 0; // longer texts only repeat what shorter ones show
    const String text(reinterpret_cast<const char*>(data), size);
    // Two defaults tell an invalid text from a valid one that equals a default.
    const int a = StrToIntDef(text, 0), b = StrToIntDef(text, 1);
    const std::optional<int> expected = Reference(text);
    if (expected ? (a != *expected || b != *expected) : (a != 0 || b != 1))
        std::abort();
    return 0;
}
