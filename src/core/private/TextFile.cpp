// SPDX-License-Identifier: MIT
#include "private/TextFile.h"

namespace qv {

TLines SplitTextLines(std::shared_ptr<const String> text) {
    return SplitText<1>(text, [](std::string_view line, std::array<TLines, 1>& lists) {
        lists[0].PushView(line);
    })[0];
}

std::shared_ptr<const String> ReadFileText(const String& fileName) {
    return std::make_shared<const String>(ReadWholeFile(fileName, TextEnd));
}

TLines ReadTextFile(const String& fileName) {
    return ParseTextFile(fileName, SplitTextLines);
}

void ProduceTextFile(const String& fileName, const std::function<void(TFileWriter&)>& produce) {
    OutOfMemoryAs([&] { return EOutOfMemory(Format(Msg::SaveMemoryError, {fileName})); },
                  [&] { ReplaceFile(fileName, produce); });
}

void WriteTextFile(const String& fileName, const TLines& lines) {
    ProduceTextFile(fileName, [&](TFileWriter& file) {
        for (size_t i = 0; i < lines.size(); ++i) {
            file.Write(lines[i]);
            file.Write(LineBreak);
        }
    });
}

} // namespace qv
