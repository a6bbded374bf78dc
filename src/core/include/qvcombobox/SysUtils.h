// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <qvcombobox/QVExport.h>
#include <string>

namespace qv {

/// Text is bytes: a String carries whatever bytes it was given, unchanged.
using String = std::string;

/// Decimal digits of a 32-bit number, "-" first when negative.
QV_EXPORT String IntToStr(int value);

/// Reads a whole text as a 32-bit integer, or returns `fallback` when the text is
/// no integer: leading spaces, then either an optional sign and decimal digits, or
/// one of the prefixes "$", "x", "X", "0x", "0X" and up to 32 bits of hex digits.
QV_EXPORT int StrToIntDef(const String& text, int fallback);

/// Fills each "%s" or "%d" of `pattern` with the next argument, in order.
QV_EXPORT String Format(const String& pattern, std::initializer_list<String> args);

} // namespace qv
