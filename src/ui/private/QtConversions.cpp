// SPDX-License-Identifier: MIT
#include "private/QtConversions.h"

#include "private/DesignFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace qv {

QColor ToQColor(TColor color) {
    // The palette is read anew on each call, so a system colour follows a change of theme as long
    // as callers do not keep the result.
    const QPalette palette = QApplication::palette();
    switch (static_cast<uint32_t>(color)) {
    case static_cast<uint32_t>(clWindowText):
        return palette.color(QPalette::WindowText);
    case static_cast<uint32_t>(clWindow):
        return palette.color(QPalette::Base);
    case static_cast<uint32_t>(clBtnFace):
        return palette.color(QPalette::Button);
    default:
        // Red is in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128 and
        // blue 255.
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
}

bool IsSystemColor(TColor color) {
    return (static_cast<uint32_t>(color) & 0x80000000u) != 0;
}

namespace {
// The WCAG's relative luminance of an sRGB colour.
double Luminance(const QColor& color) {
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}
} // namespace

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps the divisor above zero: white and black give 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background) {
    if (Contrast(text, background) >= 4.5)
        return text;
    const QColor black(Qt::black), white(Qt::white);
    return Contrast(black, background) >= Contrast(white, background) ? black : white;
}

QColor StandingOut(const QColor& color, const QColor& background, double contrast) {
    // At a luminance of 0.18 black and white contrast about equally, 0.23 / 0.05 = 4.6 against
    // 1.05 / 0.23 = 4.57; above it, darkening has the wider range.
    const bool darker = Luminance(background) > 0.18; // the middle of the contrast scale
    QColor result = color;
    // The steps are bounded because lighter() scales the colour's brightness and so leaves pure
    // black as it is; such a colour ends at the plain white below.
    for (int step = 0; step < 12 && Contrast(result, background) < contrast; ++step)
        result = darker ? result.darker(125) : result.lighter(125);
    if (Contrast(result, background) >= contrast)
        return result;
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

QString CaptionText(const String& caption, Qt::LayoutDirection direction) {
    QString text = ToDisplayText(caption);
    if (direction != Qt::RightToLeft)
        return text;
    const QChar firstStrongIsolate(0x2068), popDirectionalIsolate(0x2069);
    for (qsizetype open = text.indexOf('"'); open >= 0;) {
        const qsizetype close = text.indexOf('"', open + 1);
        if (close < 0)
            break;
        // The later position is filled first, so that open still holds. In a "b" c the quotes are
        // at 2 and 4; after both inserts the closing quote is at 5 and its mark at 6, so the
        // search goes on at 7, which is close + 3. A quote without a partner is left alone.
        text.insert(close + 1, popDirectionalIsolate);
        text.insert(open, firstStrongIsolate);
        open = text.indexOf('"', close + 3);
    }
    return text;
}

QFont ToQFont(const TFont& font) {
    QFont result(ToQString(font.Name));
    // A negative height is the pixel size itself, -11 giving 11; a positive one counts for three
    // quarters, 16 giving 12. A height of 1 would come to 0, which Qt refuses, hence the minimum.
    if (font.Height != 0) // 0: the default size
        result.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height * 3 / 4));
    result.setBold(font.Bold);
    if (const int stretch = DesignFontStretch(font.Name); stretch != 100)
        result.setStretch(stretch);
    return result;
}

int TextHeight(const TFont& font) {
    const QFontMetricsF metrics(ToQFont(font));
    return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
}

} // namespace qv
