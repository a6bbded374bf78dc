// SPDX-License-Identifier: MIT
#include "private/TextFile.h"

#include "private/FileIO.h"
#include <qvcombobox/Exception.h>

#include <algorithm>

namespace qv {

TLines SplitTextLines(std::shared_ptr<const String> text) {
    const size_t breaks = size_t(std::count(text->begin(), text->end(), '\n')) + 1;
    TLines lines(text);
    lines.reserve(breaks);
    ForEachTextLine(text->data(), text->size(),
                    [&](std::string_view line) { lines.PushView(line); });
    return lines.empty() ? TLines() : lines;
}

TLines ReadTextFile(const String& fileName) {
    auto text = std::make_shared<const String>(ReadWholeFile(fileName));
    return OutOfMemoryAsInsertLineError([&] { return SplitTextLines(std::move(text)); });
}

void WriteTextFile(const String& fileName, const TLines& lines) {
    OutOfMemoryAs([&] { return EOutOfMemory(Format(Msg::SaveMemoryError, {fileName})); },
                  [&] {
                      ReplaceFile(fileName, [&](TFileWriter& file) {
                          for (size_t i = 0; i < lines.size(); ++i) {
                              file.Write(lines[i]);
                              file.Write("\r\n");
                          }
                      });
                  });
}

} // namespace qv
