#include "ListsFormat.h"

String PairedLine(const String& entry, const String& value) {
    String line;
    line.reserve(entry.size() + 1 + value.size());
    line += entry;
    line += ';';
    line += value;
    return line;
}

std::vector<String> SplitPairedLines(std::vector<String>& lines) {
    std::vector<String> values;
    values.reserve(lines.size());
    for (String& line : lines) {
        const size_t separator = line.find(';');
        if (separator == String::npos) {
            values.push_back(line);
        } else {
            values.push_back(line.substr(separator + 1));
            line.resize(separator);
        }
    }
    return values;
}

std::vector<String> PairedLines(const std::vector<String>& entries,
                                const std::vector<String>& values) {
    std::vector<String> lines;
    lines.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        lines.push_back(PairedLine(entries[i], values[i]));
    return lines;
}
