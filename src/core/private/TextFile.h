// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/InternalExport.h"
#include <qvcombobox/TLines.h>

#include <cstring>
#include <memory>

namespace qv {

// Text files of lines. Reading ends a line at CR LF, a lone CR or a lone LF, and
// the data at the end of the file or its first NUL byte; a break at the very end
// starts no further line. Writing puts CR LF after every line.

// Calls `line(std::string_view)` for each line of `size` bytes at `data`, in order.
// Line feeds are found with memchr, and carriage returns (rarer) within the
// stretch before each one, so that a long file is scanned at memory speed.
template <class OnLine> void ForEachTextLine(const char* data, size_t size, OnLine&& line) {
    const void* nul = std::memchr(data, '\0', size);
    const char* const end = nul ? static_cast<const char*>(nul) : data + size;
    const char* lf = nullptr; // the next line feed at or after p, once found
    for (const char* p = data; p < end;) {
        if (!lf || lf < p) {
            const void* found = std::memchr(p, '\n', size_t(end - p));
            lf = found ? static_cast<const char*>(found) : end;
        }
        const char* stop = lf;
        if (const void* cr = std::memchr(p, '\r', size_t(stop - p)))
            stop = static_cast<const char*>(cr);
        line(std::string_view(p, size_t(stop - p)));
        p = stop;
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
}

// The lines of `text`, as views into it.
QV_INTERNAL_EXPORT TLines SplitTextLines(std::shared_ptr<const String> text);

// Raises EFOpenError "Cannot open file <name>" when the file cannot be opened.
TLines ReadTextFile(const String& fileName);
// Replaces the file atomically: on any failure an existing file stays as it was.
// Raises EFCreateError "Cannot create file <name>" or EWriteError "Stream write error".
void WriteTextFile(const String& fileName, const TLines& lines);

} // namespace qv
