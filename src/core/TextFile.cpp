#include "TextFile.h"

#include "Exception.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {
QString FilePath(const String& fileName) {
    return QString::fromUtf8(fileName.data(), qsizetype(fileName.size()));
}
} // namespace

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
    QFile file(FilePath(fileName));
    if (fileName.empty() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(Format(Msg::FOpenError, {fileName}));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(Msg::ReadError);
    return SplitTextLines(data.constData(), size_t(data.size()));
}

void WriteTextFile(const String& fileName, const std::vector<String>& lines) {
    const String text = JoinTextLines(lines);
    QSaveFile file(FilePath(fileName));
    if (fileName.empty() || !file.open(QIODevice::WriteOnly))
        throw EFCreateError(Format(Msg::FCreateError, {fileName}));
    const qint64 written = text.empty() ? 0 : file.write(text.data(), qint64(text.size()));
    if (written != qint64(text.size())) {
        file.cancelWriting();
        throw EWriteError(Msg::WriteError);
    }
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError)
            throw EFCreateError(Format(Msg::FCreateError, {fileName}));
        throw EWriteError(Msg::WriteError);
    }
}
