#include "ListsFormat.h"

#include "Exception.h"
#include "FileIO.h"
#include "TextFile.h"

#include <algorithm>

ListsRecords ParseLists(std::shared_ptr<const String> bytes) {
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
            values.push_back(line.substr(separator + 1));
        }
    });
    return {TLines(bytes, std::move(entries)), TLines(bytes, std::move(values))};
}

String FormatLists(const TLines& entries, const TLines& values) {
    size_t size = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        size += entries[i].size() + 1 + values[i].size() + 2;
    String text;
    text.reserve(size);
    for (size_t i = 0; i < entries.size(); ++i) {
        text += entries[i];
        text += ';';
        text += values[i];
        text += "\r\n";
    }
    return text;
}

ListsRecords ReadListsFile(const String& fileName) {
    auto bytes = std::make_shared<const String>(ReadWholeFile(fileName));
    return TakingLines([&] { return ParseLists(std::move(bytes)); });
}

void WriteListsFile(const String& fileName, const TLines& entries, const TLines& values) {
    const String text = TakingLines([&] { return FormatLists(entries, values); });
    ReplaceFile(fileName, text.data(), text.size());
}
