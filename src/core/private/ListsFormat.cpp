// SPDX-License-Identifier: MIT
#include "private/ListsFormat.h"

#include "private/FileIO.h"
#include "private/TextFile.h"
#include <qvcombobox/Exception.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {
// Bytes read are counted at every this many lines.
constexpr size_t CountedLines = 1 << 14;
} // namespace

ListsRecords ParseLists(std::shared_ptr<const String> bytes, TWorkProgress* progress) {
    if (progress)
        progress->Begin(bytes->size());
    const size_t breaks = size_t(std::count(bytes->begin(), bytes->end(), '\n')) + 1;
    TLines entries(bytes), values(bytes);
    entries.reserve(breaks);
    values.reserve(breaks);
    const char* counted = bytes->data(); // the bytes before it are counted
    ForEachTextLine(bytes->data(), bytes->size(), [&](std::string_view line) {
        if (progress && entries.size() % CountedLines == 0) {
            progress->Advance(uint64_t(line.data() - counted));
            counted = line.data();
        }
        const size_t separator = line.find(';');
        if (separator == std::string_view::npos) {
            entries.PushView(line);
            values.PushView(line);
        } else {
            entries.PushView(line.substr(0, separator));
            values.PushView(line.substr(separator + 1));
        }
    });
    if (entries.empty())
        return {};
    return {std::move(entries), std::move(values)};
}

namespace {
// Copies `bytes` to `to` and returns the end; an empty view may have no data.
char* CopyBytes(char* to, std::string_view bytes) {
    if (!bytes.empty())
        std::memcpy(to, bytes.data(), bytes.size());
    return to + bytes.size();
}

// What a paired line cannot hold and give back: a line break or a NUL anywhere,
// and a ";" in the entry, where it would move the split.
enum HeldBy : unsigned char { Both = 0, ValueOnly = 1, Neither = 2 };

constexpr std::array<unsigned char, 256> HoldTable() {
    std::array<unsigned char, 256> table{};
    table[';'] = ValueOnly;
    table['\r'] = table['\n'] = table['\0'] = Neither;
    return table;
}

constexpr std::array<unsigned char, 256> Hold = HoldTable();

// The first byte of `text` that its part of a paired line cannot hold, or
// `text.size()`; a value refuses only what is held by neither part.
size_t FirstUnheld(std::string_view text, unsigned char refused) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size(); ++i)
        if (Hold[bytes[i]] >= refused)
            return i;
    return text.size();
}

// Non-zero when one of the eight bytes of `word` is `byte`.
constexpr uint64_t HasByte(uint64_t word, unsigned char byte) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & highs;
}

// Whether the `size` bytes at `p` hold a CR, LF or NUL, or with `semicolon` a
// ";", eight bytes at a time; the seven bytes after them must be readable.
bool HoldsUnheld(const char* p, size_t size, bool semicolon) {
    uint64_t found = 0;
    for (size_t at = 0; at < size; at += 8) {
        uint64_t word;
        std::memcpy(&word, p + at, 8);
        uint64_t hits = HasByte(word, '\r') | HasByte(word, '\n') | HasByte(word, 0);
        if (semicolon)
            hits |= HasByte(word, ';');
        if (size - at < 8) // only the bytes of the text count (the low ones first)
            hits &= (uint64_t{1} << (8 * (size - at))) - 1;
        found |= hits;
    }
    return found != 0;
}

String Describe(char byte) {
    switch (byte) {
    case ';':
        return "\";\"";
    case '\r':
        return "a carriage return";
    case '\n':
        return "a line feed";
    default:
        return "a NUL byte";
    }
}

} // namespace

void CheckRecord(size_t index, std::string_view entry, std::string_view value) {
    for (const bool isEntry : {true, false}) {
        const std::string_view text = isEntry ? entry : value;
        const size_t at = FirstUnheld(text, isEntry ? ValueOnly : Neither);
        if (at != text.size())
            throw ERecordError(
                Format(Msg::RecordNotHeld,
                       {IntToStr(int(index)), isEntry ? "entry" : "value", Describe(text[at])}));
    }
}

void FormatLists(const TLines& entries, const TLines& values, TFileWriter& file) {
    static_assert(std::endian::native == std::endian::little, "words are read low byte first");
    constexpr size_t Slack = 8; // room to read a whole word past a record's end
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i], value = values[i];
        const size_t size = entry.size() + 1 + value.size() + 2;
        if (char* const start = file.Room(size + Slack)) { // the common case: one copy
            char* p = CopyBytes(start, entry);
            *p++ = ';';
            p = CopyBytes(p, value);
            *p++ = '\r';
            *p = '\n';
            // Checked where it was copied to, while it is at hand: the entry for
            // ";", the entry and value together for line breaks and NUL.
            if (HoldsUnheld(start, entry.size(), true) ||
                HoldsUnheld(start, entry.size() + 1 + value.size(), false))
                CheckRecord(i, entry, value);
            file.Advance(size);
        } else {
            CheckRecord(i, entry, value);
            file.Write(entry);
            file.Write(";");
            file.Write(value);
            file.Write("\r\n");
        }
    }
}

ListsRecords ReadListsFile(const String& fileName, TWorkProgress* progress) {
    auto bytes = std::make_shared<const String>(ReadWholeFile(fileName));
    return OutOfMemoryAsInsertLineError([&] { return ParseLists(std::move(bytes), progress); });
}

void WriteListsFile(const String& fileName, const TLines& entries, const TLines& values) {
    if (values.size() < entries.size())
        RaiseListIndexError(static_cast<int>(values.size()));
    OutOfMemoryAs([&] { return EOutOfMemory(Format(Msg::SaveMemoryError, {fileName})); },
                  [&] {
                      ReplaceFile(fileName,
                                  [&](TFileWriter& file) { FormatLists(entries, values, file); });
                  });
}

} // namespace qv
