#pragma once

// Conversions between the class library's values and Qt's; for the ui layer's
// sources only.

#include "Graphics.h"

#include <QColor>
#include <QFont>
#include <QString>

QString ToQString(const String& s);
String FromQString(const QString& s);
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
