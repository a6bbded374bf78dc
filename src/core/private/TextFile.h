// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/FileIO.h"
#include "private/InternalExport.h"
#include <qvcombobox/Exception.h>
#include <qvcombobox/LineList.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace qv {

// Text of lines, in memory and in files. Reading ends a line at CR LF, a lone
// CR or a lone LF, and the data at the end of the text or its first NUL byte
// (TextEnd); a break at the very end starts no further line. Writing puts CR LF
// (LineBreak) after every line. A line holds no CR, LF or NUL, then.

// Where the data of a text ends, wherever it comes from: a file's, a memo's.
constexpr char TextEnd = '\0';
// What ends each line written.
constexpr std::string_view LineBreak = "\r\n";

// Calls `line(std::string_view)` for each line of `size` bytes at `data`, in order.
// Line feeds are found with memchr, and carriage returns (rarer) within the
// stretch before each one, so that a long file is scanned at memory speed.
template <class OnLine> void ForEachTextLine(const char* data, size_t size, OnLine&& line) {
    const void* found = std::memchr(data, TextEnd, size);
    const char* const end = found ? static_cast<const char*>(found) : data + size;
    const char* lf = nullptr; // the next line feed at or after p, once found
    for (const char* p = data; p < end;) {
        if (!lf || lf < p) {
            const void* next = std::memchr(p, '\n', size_t(end - p));
            lf = next ? static_cast<const char*>(next) : end;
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

// The lines of `text` put into `Parts` lists of views into it by
// `split(line, lists)`, each list with room for every line; lists that keep no
// bytes at all for a text without lines.
template <size_t Parts, class Split>
std::array<LineList, Parts> SplitText(const std::shared_ptr<const String>& text,
                                      const Split& split) {
    const size_t breaks = size_t(std::count(text->begin(), text->end(), '\n')) + 1;
    std::array<LineList, Parts> lists;
    for (LineList& list : lists) {
        list = LineList(text);
        list.Reserve(breaks);
    }
    bool any = false;
    ForEachTextLine(text->data(), text->size(), [&](std::string_view line) {
        split(line, lists);
        any = true;
    });
    return any ? lists : std::array<LineList, Parts>();
}

// The lines of `text`, as views into it.
QV_INTERNAL_EXPORT LineList SplitTextLines(std::shared_ptr<const String> text);

// The text of the file `fileName`, up to its end; raises what ReadWholeFile
// raises.
std::shared_ptr<const String> ReadFileText(const String& fileName);

// What `parse(text)` makes of the text of the file `fileName` (views into the
// shared text, which they keep alive). Raises EFOpenError "Cannot open file
// <name>" when the file cannot be opened and EReadError "Stream read error"
// when it cannot be read; running out of memory raises EOutOfResources "Unable
// to insert a line".
template <class Parse> auto ParseTextFile(const String& fileName, const Parse& parse) {
    return OutOfMemoryAsInsertLineError([&] { return parse(ReadFileText(fileName)); });
}
// The lines of the file `fileName`, as above.
LineList ReadTextFile(const String& fileName);

// Replaces the file with the text `produce` writes, atomically: on any failure
// an existing file stays as it was. Raises EFCreateError "Cannot create file
// <name>" or EWriteError "Stream write error" (ReplaceFile), what `produce`
// raises, and EOutOfMemory "Not enough memory to save <name>" when memory runs
// out.
void ProduceTextFile(const String& fileName, const std::function<void(FileWriter&)>& produce);
// Writes `lines`, as above.
void WriteTextFile(const String& fileName, const LineList& lines);

} // namespace qv
