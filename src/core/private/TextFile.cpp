// SPDX-License-Identifier: MIT
#include "private/TextFile.h"

namespace qv {

LineList SplitTextLines(std::shared_ptr<const String> text) {
    // The lists hold views into `text`, not copies, so its bytes must outlive them.
    return SplitText<1>(text, [](std::string_view line, std::array<LineList, 1>& lists) {
        lists[0].AddView(line);
    })[0];
}

std::shared_ptr<const String> ReadFileText(const String& fileName) {
    return std::make_shared<const String>(ReadWholeFile(fileName, TextEnd));
}

LineList ReadTextFile(const String& fileName) {
    return ParseTextFile(fileName, SplitTextLines);
}

void ProduceTextFile(const String& fileName, const std::function<void(FileWriter&)>& produce) {
    // The wrapper spans the whole replacement, `produce` included, so memory running out while the
    // text is made is reported with the file name too.
    OutOfMemoryAs([&] { return EOutOfMemory(Format(Msg::SaveMemoryError, {fileName})); },
                  [&] { ReplaceFile(fileName, produce); });
}

void WriteTextFile(const String& fileName, const LineList& lines) {
    ProduceTextFile(fileName, [&](FileWriter& file) {
        for (size_t i = 0; i < lines.Count(); ++i) {
            file.Write(lines[i]);
            // The last line gets a break as well: "a" and "b" become six bytes, and an empty list
            // writes none.
            file.Write(LineBreak);
        }
    });
}

} // namespace qv
