/*
 * Converts between the bytes of a text file and a vector of lines. Reading takes the whole file
 * into memory and then splits it; writing joins the lines into one string first and hands that to
 * ReplaceFile in a single call.
 */
#include "TextFile.h"

#include "Exception.h"
#include "FileIO.h"

#include <algorithm>
#include <cstring>

std::vector<String> SplitTextLines(const char* data, size_t size) {
    const void* nul = std::memchr(data, '\0', size);
    const char* end = nul ? static_cast<const char*>(nul) : data + size;
    std::vector<String> lines;
    lines.reserve(static_cast<size_t>(std::count(data, end, '\n')) + 1);
    const char* p = data;
    while (p < end) {
        const char* start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        lines.emplace_back(start, p);
        // Taking an optional CR and then an optional LF makes CR LF one break: "a\r\nb\rc" gives
        // a, b, c, while "\n\r" is two breaks with an empty line between.
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return lines;
}

String JoinTextLines(const std::vector<String>& lines) {
    size_t size = 0;
    for (const String& line : lines)
        size += line.size() + 2;
    String text;
    text.reserve(size);
    for (const String& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<String> ReadTextFile(const String& fileName) {
    return TakingLines([&] {
        const String data = ReadWholeFile(fileName);
        return SplitTextLines(data.data(), data.size());
    });
}

void WriteTextFile(const String& fileName, const std::vector<String>& lines) {
    // Joined before the file is touched, so running out of memory here leaves it alone.
    const String text = TakingLines([&] { return JoinTextLines(lines); });
    ReplaceFile(fileName, text.data(), text.size());
}
