// SPDX-License-Identifier: MIT
#include "private/ListsFormat.h"

#include "private/ComposedPart.h"
#include "private/Parallel.h"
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

ListsRecords ParseLists(std::shared_ptr<const String> bytes, WorkProgress* progress) {
    if (progress)
        progress->Begin(bytes->size());
    const char* counted = bytes->data(); // the bytes before it are counted
    size_t lines = 0;
    auto [entries, values] =
        SplitText<2>(bytes, [&](std::string_view line, std::array<LineList, 2>& lists) {
            if (progress && lines++ % CountedLines == 0) {
                progress->Advance(uint64_t(line.data() - counted));
                counted = line.data();
            }
            const size_t separator = line.find(Separator);
            if (separator == std::string_view::npos) {
                lists[0].AddView(line);
                lists[1].AddView(line);
            } else {
                lists[0].AddView(line.substr(0, separator));
                lists[1].AddView(line.substr(separator + 1));
            }
        });
    return {std::move(entries), std::move(values)};
}

namespace {
// Copies `bytes` to `to` and returns the end; an empty view may have no data.
char* CopyBytes(char* to, std::string_view bytes) {
    if (!bytes.empty())
        std::memcpy(to, bytes.data(), bytes.size());
    return to + bytes.size();
}

// Where a byte may not be in a paired line, which must give it back: a text
// line's break or end anywhere, and the separator in the entry, where it would
// move the split.
enum Forbidden : unsigned char { Nowhere = 0, InEntry = 1, Anywhere = 2 };

constexpr std::array<unsigned char, 256> ForbiddenTable() {
    std::array<unsigned char, 256> table{};
    table[static_cast<unsigned char>(Separator)] = InEntry;
    table['\r'] = table['\n'] = table[static_cast<unsigned char>(TextEnd)] = Anywhere;
    return table;
}

constexpr std::array<unsigned char, 256> ForbiddenWhere = ForbiddenTable();

// The first byte of `text` that an entry (`inEntry`) or a value may not hold,
// or `text.size()`.
size_t FirstForbiddenByte(std::string_view text, bool inEntry) {
    const unsigned char forbidden = inEntry ? InEntry : Anywhere;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size(); ++i)
        if (ForbiddenWhere[bytes[i]] >= forbidden)
            return i;
    return text.size();
}

// Non-zero when one of the eight bytes of `word` is `byte`.
constexpr uint64_t HasByte(uint64_t word, unsigned char byte) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & highs;
}

// Whether `hits` (HasByte of the bytes sought) finds one of them in the
// `size` bytes at `p`, read eight at a time; the seven bytes after them must
// be readable.
template <class Hits> bool AnyWordHits(const char* p, size_t size, const Hits& hits) {
    uint64_t found = 0;
    for (size_t at = 0; at < size; at += 8) {
        uint64_t word;
        std::memcpy(&word, p + at, 8);
        uint64_t hit = hits(word);
        if (size - at < 8) // only the bytes of the text count (the low ones first)
            hit &= (uint64_t{1} << (8 * (size - at))) - 1;
        found |= hit;
    }
    return found != 0;
}

// Whether the `size` bytes at `p` hold a byte forbidden anywhere, or with
// `inEntry` the separator too; the seven bytes after them must be readable.
bool HasForbiddenByte(const char* p, size_t size, bool inEntry) {
    return AnyWordHits(p, size, [inEntry](uint64_t word) {
        uint64_t hits = HasByte(word, '\r') | HasByte(word, '\n') | HasByte(word, TextEnd);
        if (inEntry)
            hits |= HasByte(word, Separator);
        return hits;
    });
}

String Describe(char byte) {
    switch (byte) {
    case Separator:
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
        const size_t at = FirstForbiddenByte(text, isEntry);
        if (at != text.size())
            throw ERecordError(
                Format(Msg::RecordNotHeld,
                       {IntToStr(int(index)), isEntry ? "entry" : "value", Describe(text[at])}));
    }
}

// The byte after the entry is read only where the value follows it in the
// same bytes.
std::string_view PairedLineInPlace(std::string_view entry, std::string_view value) {
    if (entry.empty() || value.data() != entry.data() + entry.size() + 1 ||
        entry.data()[entry.size()] != Separator)
        return {};
    return std::string_view(entry.data(), entry.size() + 1 + value.size());
}

namespace {

// Whether the record lies in the bytes read as its own line of a lists file:
// its paired line in place, then a line break. The bytes after the value are
// read only where it lies in place, so within the bytes or at their end (a
// String ends in a NUL).
bool LiesInPlace(std::string_view entry, std::string_view value) {
    if (PairedLineInPlace(entry, value).empty())
        return false;
    const char* const end = value.data() + value.size();
    return end[0] == LineBreak[0] && end[1] == LineBreak[1];
}

// How many of `bytes` end a text line or its data (CR, LF, NUL), in one pass:
// runs of a fixed length, each counted into a byte-wide counter, which the
// compiler counts many bytes at a time (several times faster than a count of
// each byte in turn).
size_t LineEndBytes(std::string_view bytes) {
    constexpr size_t Run = 240; // at most 255 hits, the counter's reach
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto isEnd = [](unsigned char b) {
        return (b == '\r') + (b == '\n') + (b == static_cast<unsigned char>(TextEnd));
    };
    size_t total = 0, at = 0;
    for (; at + Run <= bytes.size(); at += Run) {
        unsigned char run = 0;
        for (size_t i = 0; i < Run; ++i)
            run = static_cast<unsigned char>(run + isEnd(p[at + i]));
        total += run;
    }
    for (; at < bytes.size(); ++at)
        total += size_t(isEnd(p[at]));
    return total;
}

// Whether `entry` holds the separator, where `readable` bytes from its start
// may be read (a record in place is followed by its value and line break): a
// short one read a word at a time, a long one by memchr.
bool HasSeparator(std::string_view entry, size_t readable) {
    constexpr size_t Short = 32;
    if (entry.size() > Short || (entry.size() + 7) / 8 * 8 > readable)
        return std::memchr(entry.data(), Separator, entry.size()) != nullptr;
    return AnyWordHits(entry.data(), entry.size(),
                       [](uint64_t word) { return HasByte(word, Separator); });
}

// A run of records that lie in place one after another, written as the bytes
// they lie in: records [first, last), bytes [begin, end).
struct RunInPlace {
    size_t first = 0, last = 0;
    const char* begin = nullptr;
    const char* end = nullptr;
};

// Room to read a whole word past a record's end.
constexpr size_t Slack = 8;

// Writes the run's bytes, once each of its records is known to be one a lists
// file holds: an entry without the separator (checked as the run grew), and
// no line break but the records' own nor the text's end in its bytes. A run
// of one short record, as every record is after a sort, is copied and checked
// where it was copied to, word by word.
template <class Sink>
void WriteRun(const RunInPlace& run, const LineList& entries, const LineList& values, Sink& out) {
    if (run.first == run.last)
        return;
    const std::string_view bytes(run.begin, size_t(run.end - run.begin));
    if (run.last - run.first == 1) {
        if (char* const start = out.Room(bytes.size() + Slack)) {
            CopyBytes(start, bytes);
            if (HasForbiddenByte(start, bytes.size() - LineBreak.size(), false))
                CheckRecord(run.first, entries[run.first], values[run.first]);
            out.Advance(bytes.size());
            return;
        }
    }
    // Each record ends in its own CR LF: any other such byte is in a record.
    if (LineEndBytes(bytes) != 2 * (run.last - run.first))
        for (size_t i = run.first; i < run.last; ++i)
            CheckRecord(i, entries[i], values[i]);
    out.Write(bytes);
}

// Writes record `index`, which does not lie in place, checked as it is made.
template <class Sink>
void WriteRecord(size_t index, std::string_view entry, std::string_view value, Sink& out) {
    const size_t line = entry.size() + 1 + value.size(), size = line + LineBreak.size();
    if (char* const start = out.Room(size + Slack)) { // the common case: one copy
        char* p = CopyBytes(start, entry);
        *p++ = Separator;
        p = CopyBytes(p, value);
        CopyBytes(p, LineBreak);
        // Checked where it was copied to, while it is at hand: the entry for
        // the separator, the whole line for what no text line holds.
        if (HasForbiddenByte(start, entry.size(), true) || HasForbiddenByte(start, line, false))
            CheckRecord(index, entry, value);
        out.Advance(size);
    } else {
        CheckRecord(index, entry, value);
        out.Write(entry);
        out.Write(std::string_view(&Separator, 1));
        out.Write(value);
        out.Write(LineBreak);
    }
}

// The bytes of records [first, last) into `out` (a FileWriter, or a part of
// the file made on a core of its own). The records are read a batch at a
// time, the bytes of each batch asked of memory before the first is made, so
// that records that lie in no order (after a sort) are read at once rather
// than one after another.
template <class Sink>
void FormatRange(const LineList& entries, const LineList& values, size_t first, size_t last,
                 Sink& out) {
    constexpr size_t Batch = 256;
    std::array<std::string_view, Batch> entryBatch, valueBatch;
    RunInPlace run{first, first};
    for (size_t at = first; at < last; at += Batch) {
        const size_t count = std::min(Batch, last - at);
        entries.Views(at, count, entryBatch.data());
        values.Views(at, count, valueBatch.data());
        for (size_t k = 0; k < count; ++k)
            __builtin_prefetch(entryBatch[k].data());
        for (size_t k = 0; k < count; ++k) {
            const size_t i = at + k;
            const std::string_view entry = entryBatch[k], value = valueBatch[k];
            // Records loaded and left as they were go out as the bytes they lie in.
            if (!LiesInPlace(entry, value)) {
                WriteRun(run, entries, values, out);
                run = RunInPlace{i + 1, i + 1};
                WriteRecord(i, entry, value, out);
                continue;
            }
            if (HasSeparator(entry, entry.size() + 1 + value.size() + LineBreak.size()))
                CheckRecord(i, entry, value);
            if (run.first == run.last || entry.data() != run.end) {
                WriteRun(run, entries, values, out);
                run = RunInPlace{i, i, entry.data(), entry.data()};
            }
            run.last = i + 1;
            run.end = value.data() + value.size() + LineBreak.size();
        }
    }
    WriteRun(run, entries, values, out);
}

// How many records a part of a save made on a core of its own holds: about
// ComposedPart::Filled bytes of them, as a sample of the records tells.
size_t RecordsPerPart(const LineList& entries, const LineList& values) {
    constexpr size_t Sampled = 256, Fewest = 64, Most = 1 << 16;
    const size_t count = entries.Count();
    size_t bytes = 0;
    for (size_t k = 0; k < Sampled; ++k) {
        const size_t i = k * count / Sampled;
        bytes += entries[i].size() + values[i].size() + 1 + LineBreak.size();
    }
    return std::clamp(ComposedPart::Filled * Sampled / std::max<size_t>(bytes, 1), Fewest, Most);
}

// Below this many records, or for records that mostly lie in place in their
// order (loaded, with a few added or changed), one thread makes the bytes at
// the speed of the disk, and threads of their own would cost more than they
// save.
constexpr size_t PartedRecords = size_t{1} << 18;

// Whether most of a sample of the records lie in place, each followed by the
// next, as a load leaves them.
bool MostlyInOrder(const LineList& entries, const LineList& values) {
    constexpr size_t Sampled = 64;
    const size_t count = entries.Count();
    size_t inOrder = 0;
    for (size_t k = 0; k < Sampled; ++k) {
        const size_t i = k * (count - 1) / Sampled;
        const std::string_view entry = entries[i], value = values[i];
        inOrder += LiesInPlace(entry, value) &&
                   entries[i + 1].data() == value.data() + value.size() + LineBreak.size();
    }
    return inOrder * 4 >= Sampled * 3;
}

} // namespace

void FormatLists(const LineList& entries, const LineList& values, FileWriter& file,
                 WorkProgress* progress) {
    static_assert(std::endian::native == std::endian::little, "words are read low byte first");
    const size_t count = entries.Count();
    if (!file.ToFile())
        progress = nullptr;
    if (progress)
        progress->Begin(count);
    if (count < PartedRecords || Cores() < 2 || MostlyInOrder(entries, values)) {
        FormatRange(entries, values, 0, count, file);
        if (progress)
            progress->Advance(count);
        return;
    }
    ComposeInParallel(
        count, RecordsPerPart(entries, values),
        [&](size_t first, size_t last, ComposedPart& part) {
            FormatRange(entries, values, first, last, part);
        },
        file,
        [&](size_t written) {
            if (progress)
                progress->Advance(written);
        });
}

ListsRecords ReadListsFile(const String& fileName, WorkProgress* progress) {
    return ParseTextFile(fileName, [&](std::shared_ptr<const String> text) {
        return ParseLists(std::move(text), progress);
    });
}

void WriteListsFile(const String& fileName, const LineList& entries, const LineList& values,
                    WorkProgress* progress) {
    if (values.Count() < entries.Count())
        RaiseListIndexError(static_cast<int>(values.Count()));
    ProduceTextFile(fileName,
                    [&](FileWriter& file) { FormatLists(entries, values, file, progress); });
}

} // namespace qv
