// SPDX-License-Identifier: MIT
#include "private/WidthBound.h"

#include <QString>

#include <algorithm>

namespace qv {

namespace {

constexpr size_t ShownBytes = 4096; // of a line, as ToDisplayText shows it
constexpr char32_t Replacement = 0xFFFD;

// The character that starts at `at` in `bytes` and how many bytes it takes:
// a byte that starts no valid UTF-8 sequence is one U+FFFD, as
// QString::fromUtf8 reads it.
std::pair<char32_t, size_t> Decoded(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    const size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (size == 1 || at + size > bytes.size())
        return {Replacement, 1};
    char32_t c = lead & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {Replacement, 1};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return {c, size};
}

} // namespace

WidthBound::WidthBound(const QFont& font)
    : FFont(font), FMetrics(font), FShaping(FMetrics.height() / 32.0) {
    FNear.fill(-1.0f);
}

double WidthBound::OfCharacter(char32_t character) {
    float* known = character < FNear.size() ? &FNear[character] : nullptr;
    if (!known) {
        const auto found = FFar.find(character);
        if (found != FFar.end())
            return found->second;
    } else if (*known >= 0) {
        return *known;
    }
    const char32_t units[] = {character};
    const QString text = QString::fromUcs4(units, 1);
    const QRectF ink = FMetrics.boundingRect(text);
    const double width = std::max(FMetrics.horizontalAdvance(text), ink.right()) -
                         std::min(0.0, ink.left()) + FShaping;
    if (known)
        *known = float(width);
    else
        FFar.emplace(character, float(width));
    return width;
}

double WidthBound::Of(std::string_view line) {
    if (line.size() > ShownBytes)
        line = line.substr(0, ShownBytes);
    double width = 1; // the rounding of a width to pixels
    for (size_t at = 0; at < line.size();) {
        const unsigned char byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x80) {
            width += FNear[byte] >= 0 ? FNear[byte] : OfCharacter(byte);
            ++at;
            continue;
        }
        const auto [character, size] = Decoded(line, at);
        const float known = character < FNear.size() ? FNear[character] : -1.0f;
        width += known >= 0 ? known : OfCharacter(character);
        at += size;
    }
    return width;
}

} // namespace qv
