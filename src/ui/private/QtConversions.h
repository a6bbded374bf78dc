// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Conversions between the class library's values and Qt's; for the ui layer's
// sources only.

#include "TextConversions.h" // ToQString, ToDisplayText, FromQString
#include <qvcombobox/Graphics.h>

#include <QColor>
#include <QFont>

namespace qv {

// The property that marks a widget as decoration (a bevel): it has nothing to
// read, and screen readers do not see it.
inline constexpr char DecorationProperty[] = "qvDecoration";

QColor ToQColor(TColor color);
// A colour of the system's palette (clWindowText, clWindow, clBtnFace), which
// follows the desktop's theme, rather than a fixed one.
bool IsSystemColor(TColor color);
// `text` where it reads on `background` (a contrast of at least 4.5:1, as the
// WCAG asks of ordinary text), else black or white, whichever reads better.
QColor ReadableOn(const QColor& text, const QColor& background);
QFont ToQFont(const TFont& font);
// The font's text height as stored layouts count it: its ascent and its
// descent each rounded up to whole pixels (13 for the 11-pixel window font).
int TextHeight(const TFont& font);

} // namespace qv
