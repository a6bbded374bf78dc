/*
 * Turns "entry;value" text into two parallel lists and streams such a pair of lists back out.
 * Loading copies no line: the file is read into one shared buffer, and both lists are filled with
 * views into it and share its ownership. Saving runs the other way, record by record, into the
 * writer that ReplaceFile hands to the callback.
 */
#include "ListsFormat.h"

#include "Exception.h"
#include "FileIO.h"
#include "TextFile.h"

#include <algorithm>
#include <cstring>

namespace qv {

ListsRecords ParseLists(std::shared_ptr<const String> bytes) {
    // Only a size hint, LF bytes plus one, so "a;1\nb;2" reserves two slots; the vectors still
    // grow if more lines come.
    const size_t breaks = size_t(std::count(bytes->begin(), bytes->end(), '\n')) + 1;
    std::vector<std::string_view> entries, values;
    entries.reserve(breaks);
    values.reserve(breaks);
    ForEachTextLine(bytes->data(), bytes->size(), [&](std::string_view line) {
        const size_t separator = line.find(';');
        if (separator == std::string_view::npos) {
            entries.push_back(line);
            values.push_back(line);
        } else {
            entries.push_back(line.substr(0, separator));
            // Only the first ";" splits, so "a;b;c" gives "a" and "b;c", and "a;" gives an empty
            // value.
            values.push_back(line.substr(separator + 1));
        }
    });
    return {TLines(bytes, std::move(entries)), TLines(bytes, std::move(values))};
}

namespace {
// Copies `bytes` to `to` and returns the end; an empty view may have no data.
char* CopyBytes(char* to, std::string_view bytes) {
    if (!bytes.empty())
        std::memcpy(to, bytes.data(), bytes.size());
    return to + bytes.size();
}
} // namespace

void FormatLists(const TLines& entries, const TLines& values, TFileWriter& file) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i], value = values[i];
        // Must match the bytes written below: "ab" with "c" takes 2 + 1 + 1 + 2 = 6.
        const size_t size = entry.size() + 1 + value.size() + 2;
        if (char* p = file.Room(size)) { // the common case: one record, one copy
            p = CopyBytes(p, entry);
            *p++ = ';';
            p = CopyBytes(p, value);
            *p++ = '\r';
            *p = '\n';
            file.Advance(size);
        } else {
            // Room gave no space for the whole record, so its pieces go through Write one at a
            // time.
            file.Write(entry);
            file.Write(";");
            file.Write(value);
            file.Write("\r\n");
        }
    }
}

ListsRecords ReadListsFile(const String& fileName) {
    auto bytes = std::make_shared<const String>(ReadWholeFile(fileName));
    return TakingLines([&] { return ParseLists(std::move(bytes)); });
}

void WriteListsFile(const String& fileName, const TLines& entries, const TLines& values) {
    TakingLines([&] {
        ReplaceFile(fileName, [&](TFileWriter& file) { FormatLists(entries, values, file); });
    });
}

} // namespace qv
