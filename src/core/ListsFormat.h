#pragma once

// The records of a lists file: one paired line "entry;value" per record.

#include "SysUtils.h"

#include <vector>

// The entry, ";" and the value, in one string.
String PairedLine(const String& entry, const String& value);

// Splits every line at its first ";": the line keeps the entry (what stands
// before it) and the value (everything after it) goes to the result, in order. A
// line without ";" is both entry and value.
std::vector<String> SplitPairedLines(std::vector<String>& lines);

// The lines of a lists file for `entries`, entry i paired with value i; needs at
// least as many values as entries.
std::vector<String> PairedLines(const std::vector<String>& entries,
                                const std::vector<String>& values);
