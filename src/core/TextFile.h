#pragma once

#include "SysUtils.h"

#include <vector>

// Text files of lines. Reading ends a line at CR LF, a lone CR or a lone LF, and
// the data at the end of the file or its first NUL byte; a break at the very end
// starts no further line. Writing puts CR LF after every line.

std::vector<String> SplitTextLines(const char* data, size_t size);
String JoinTextLines(const std::vector<String>& lines);

// Raises EFOpenError "Cannot open file <name>" when the file cannot be opened.
std::vector<String> ReadTextFile(const String& fileName);
// Replaces the file atomically: on any failure an existing file stays as it was.
// Raises EFCreateError "Cannot create file <name>" or EWriteError "Stream write error".
void WriteTextFile(const String& fileName, const std::vector<String>& lines);
