// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include <QFont>
#include <QFontMetricsF>

#include <array>
#include <string_view>
#include <unordered_map>

namespace qv {

// How wide a line's text may be in one font, found from its characters alone,
// without laying it out: the sum of each character's own width (its advance,
// or its ink where that reaches past the advance), each measured once and
// kept, and a thirty-second of the font's height a character for what shaping
// adds (kerning). QFontMetrics' horizontalAdvance() and boundingRect() of the
// text are never wider, unless a font's shaping widens text by more than that.
// A line counts as a view shows it: its first 4 KiB (ToDisplayText).
class WidthBound {
public:
    explicit WidthBound(const QFont& font);

    const QFont& Font() const { return FFont; }
    // At least the width, in pixels, of the text of `line`.
    double Of(std::string_view line);

private:
    double OfCharacter(char32_t character);

    QFont FFont;
    QFontMetricsF FMetrics;
    double FShaping;                          // what shaping may add to each character
    std::array<float, 0x800> FNear;           // of U+0000 to U+07FF; negative: not yet measured
    std::unordered_map<char32_t, float> FFar; // of the others, once measured
};

} // namespace qv
