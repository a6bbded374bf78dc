// SPDX-License-Identifier: MIT
#include "QtConversions.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace qv {

QString ToQString(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString ToDisplayText(std::string_view s) {
    constexpr size_t limit = 4096;
    if (s.size() <= limit)
        return ToQString(s);
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end; // back to the start of a UTF-8 sequence
    return ToQString(s.substr(0, end));
}

String FromQString(const QString& s) {
    return s.toUtf8().toStdString();
}

QColor ToQColor(TColor color) {
    const QPalette palette = QApplication::palette();
    switch (static_cast<uint32_t>(color)) {
    case static_cast<uint32_t>(clWindowText):
        return palette.color(QPalette::WindowText);
    case static_cast<uint32_t>(clWindow):
        return palette.color(QPalette::Base);
    case static_cast<uint32_t>(clBtnFace):
        return palette.color(QPalette::Button);
    default:
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
}

QFont ToQFont(const TFont& font) {
    QFont result(ToQString(font.Name));
    if (font.Height != 0) // 0: the default size
        result.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height * 3 / 4));
    result.setBold(font.Bold);
    return result;
}

int TextHeight(const TFont& font) {
    const QFontMetricsF metrics(ToQFont(font));
    return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
}

} // namespace qv
