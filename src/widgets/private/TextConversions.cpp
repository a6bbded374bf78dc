// SPDX-License-Identifier: MIT
#include "private/TextConversions.h"

#include <qvcombobox/Exception.h>

#include <QByteArray>
#include <QStringEncoder>

#include <memory>
#include <utility>
#include <vector>

namespace qv {

QString ToQString(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

namespace {

constexpr size_t ShownBytes = 4096;

} // namespace

QString ToDisplayText(std::string_view s) {
    constexpr size_t limit = ShownBytes;
    if (s.size() <= limit)
        return ToQString(s);
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end; // back to the start of a UTF-8 sequence
    return ToQString(s.substr(0, end));
}

QString ToDisplayText(const QString& s) {
    // No UTF-16 unit takes more than 3 bytes of UTF-8: a text this short is shown whole.
    if (size_t(s.size()) <= ShownBytes / 3)
        return s;
    return ToDisplayText(FromQString(s));
}

String FromQString(const QString& s) {
    return s.toUtf8().toStdString();
}

LineList ToLines(const QStringList& list) {
    qsizetype units = 0;
    for (const QString& s : list)
        units += s.size();
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    auto bytes = std::make_shared<String>(size_t(encoder.requiredSpace(units)), '\0');
    std::vector<std::pair<size_t, size_t>> spans; // where each line starts, and its size
    spans.reserve(size_t(list.size()));
    char* const begin = bytes->data();
    char* at = begin;
    for (const QString& s : list) {
        char* const end = encoder.appendToBuffer(at, s);
        spans.emplace_back(size_t(at - begin), size_t(end - at));
        at = end;
    }
    bytes->resize(size_t(at - begin));
    bytes->shrink_to_fit(); // the room for the longest encoding goes back
    std::vector<std::string_view> views;
    views.reserve(spans.size());
    for (const auto& [start, size] : spans)
        views.emplace_back(bytes->data() + start, size);
    return LineList(std::move(bytes), std::move(views));
}

void CheckValueHasText(int row, const QVariant& value) {
    if (value.isValid() && !value.canConvert<QString>())
        throw ERecordError(
            Format(Msg::RecordNotHeld, {IntToStr(row), "value",
                                        String("a ") + value.typeName() + ", which has no text"}));
}

} // namespace qv
