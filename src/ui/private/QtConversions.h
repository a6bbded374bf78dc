// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Conversions between the class library's values and Qt's; for the ui layer's
// sources only.

#include "private/TextConversions.h" // ToQString, ToDisplayText, FromQString
#include <qvcombobox/Graphics.h>

#include <QColor>
#include <QFont>

namespace qv {

// The property that marks a widget as decoration (a bevel): it has nothing to
// read, and screen readers do not see it.
inline constexpr char DecorationProperty[] = "qvDecoration";
// The property that marks the widget of a control that takes the focus: the
// window frames it while it has the focus.
inline constexpr char TakesFocusProperty[] = "qvTakesFocus";

QColor ToQColor(TColor color);
// A colour of the system's palette (clWindowText, clWindow, clBtnFace), which
// follows the desktop's theme, rather than a fixed one.
bool IsSystemColor(TColor color);
// The WCAG's contrast ratio of two colours, from 1 to 21.
double Contrast(const QColor& a, const QColor& b);
// `color`, darkened or lightened until it stands out from `background` by at
// least `contrast` (black or white if nothing else does).
QColor StandingOut(const QColor& color, const QColor& background, double contrast);
// `text` where it reads on `background` (a contrast of at least 4.5:1, as the
// WCAG asks of ordinary text), else black or white, whichever reads better.
QColor ReadableOn(const QColor& text, const QColor& background);
// A caption as a control of that layout direction shows it. Right to left,
// each quoted part ("test.dat") is set apart from the text around it (a
// first-strong isolate), so that its quotes stay with it; left to right the
// caption is shown as it is.
QString CaptionText(const String& caption, Qt::LayoutDirection direction);
QFont ToQFont(const TFont& font);
// The font's text height as stored layouts count it: its ascent and its
// descent each rounded up to whole pixels (13 for the 11-pixel window font).
int TextHeight(const TFont& font);

} // namespace qv
