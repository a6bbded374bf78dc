// SPDX-License-Identifier: MIT
#include "TextConversions.h"

#include <QByteArray>
#include <QStringEncoder>

namespace qv {

QString ToQString(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString ToDisplayText(std::string_view s) {
    constexpr size_t limit = 4096;
    if (s.size() <= limit)
        return ToQString(s);
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end; // back to the start of a UTF-8 sequence
    return ToQString(s.substr(0, end));
}

String FromQString(const QString& s) {
    return s.toUtf8().toStdString();
}

TLines ToLines(const QStringList& list) {
    TLines lines;
    lines.reserve(size_t(list.size()));
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray buffer;
    for (const QString& s : list) {
        buffer.resize(encoder.requiredSpace(s.size()));
        char* const end = encoder.appendToBuffer(buffer.data(), s);
        lines.push_back(std::string_view(buffer.constData(), size_t(end - buffer.constData())));
    }
    return lines;
}

} // namespace qv
