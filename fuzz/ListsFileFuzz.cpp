// SPDX-License-Identifier: MIT
// A lists file's bytes, read as the component reads them, against a reading of
// the format written independently here; then saved as the component saves,
// through a real file, which must hold exactly the bytes the format prescribes
// and read back to the same records. The bytes are also cut into records of any
// content (at 0x01 and 0x02), which a save must either write and read back
// unchanged or refuse, naming the first record the format cannot hold, as a
// check written here says, with the old file kept. The lines are also sorted:
// the order must agree with the comparison on every neighbour and keep equal
// lines in their order.

#include "private/FileIO.h"
#include "private/LineSort.h"
#include "private/ListsFormat.h"
#include <qvcombobox/Exception.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace qv;

namespace {

struct Records {
    std::vector<String> entries, values;
    bool operator==(const Records&) const = default;
};

// Byte by byte: CR LF, CR or LF end a line; NUL or the end end the data; the
// first ";" splits a line, and a line without one is both entry and value.
Records ReferenceReading(const uint8_t* data, size_t size) {
    Records records;
    String line;
    bool open = false;
    auto finish = [&] {
        const size_t semicolon = line.find(';');
        records.entries.push_back(semicolon == String::npos ? line : line.substr(0, semicolon));
        records.values.push_back(semicolon == String::npos ? line : line.substr(semicolon + 1));
        line.clear();
        open = false;
    };
    for (size_t i = 0; i < size && data[i] != 0; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\r') {
            finish();
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            finish();
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        finish();
    return records;
}

Records Read(const char* data, size_t size) {
    const ListsRecords records = ParseLists(std::make_shared<const String>(data, size));
    return {records.entries.ToVector(), records.values.ToVector()};
}

const String& ScratchFile() {
    static const String path = [] {
        const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return String(shm) + "/qv_fuzz_lists_" + IntToStr(int(getpid())) + ".dat";
    }();
    return path;
}

// The bytes a save must write, made here by hand: entry, ";", value, CR LF.
String ReferenceSave(const Records& records) {
    String text;
    for (size_t i = 0; i < records.entries.size(); ++i)
        text += records.entries[i] + ";" + records.values[i] + "\r\n";
    return text;
}

// Records of any bytes: 0x01 ends an entry, 0x02 ends its value.
Records AnyRecords(const uint8_t* data, size_t size) {
    Records records;
    String part;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 1 && records.entries.size() == records.values.size()) {
            records.entries.push_back(part);
            part.clear();
        } else if (data[i] == 2 && records.entries.size() > records.values.size()) {
            records.values.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(data[i]);
        }
    }
    if (records.entries.size() > records.values.size())
        records.values.push_back(part);
    return records;
}

// The message of the first record a lists file cannot give back, or "".
String ReferenceRefusal(const Records& records) {
    for (size_t i = 0; i < records.entries.size(); ++i) {
        for (const bool entry : {true, false}) {
            const String& text = entry ? records.entries[i] : records.values[i];
            for (const char c : text) {
                const char* what = c == '\r'           ? "a carriage return"
                                   : c == '\n'         ? "a line feed"
                                   : c == '\0'         ? "a NUL byte"
                                   : c == ';' && entry ? "\";\""
                                                       : nullptr;
                if (what)
                    return "Cannot save record " + std::to_string(i) + ": its " +
                           (entry ? "entry" : "value") + " holds " + what;
            }
        }
    }
    return "";
}

void CheckAnyRecords(const uint8_t* data, size_t size) {
    const Records records = AnyRecords(data, size);
    const String old = "old\r\n";
    ReplaceFile(ScratchFile(), old.data(), old.size());
    const String refusal = ReferenceRefusal(records);
    try {
        WriteListsFile(ScratchFile(), LineList(records.entries), LineList(records.values));
    } catch (const ERecordError& e) {
        if (e.Message() != refusal || ReadWholeFile(ScratchFile()) != old)
            std::abort();
        return;
    }
    const String back = ReadWholeFile(ScratchFile());
    if (!refusal.empty() || back != ReferenceSave(records) ||
        !(Read(back.data(), back.size()) == records))
        std::abort();
}

void CheckSort(const std::vector<String>& lines) {
    static const Collator comparison;
    const std::vector<uint32_t> order = SortedOrder(comparison, lines);
    if (order.size() != lines.size())
        std::abort();
    for (size_t k = 1; k < order.size(); ++k) {
        const int c = comparison.Compare(lines[order[k - 1]], lines[order[k]]);
        if (c > 0 || (c == 0 && order[k - 1] > order[k]))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Records read = Read(reinterpret_cast<const char*>(data), size);
    if (!(read == ReferenceReading(data, size)))
        std::abort();

    CheckSort(read.values);
    CheckAnyRecords(data, size);

    WriteListsFile(ScratchFile(), read.entries, read.values);
    const String back = ReadWholeFile(ScratchFile());
    if (back != ReferenceSave(read) || !(Read(back.data(), back.size()) == read))
        std::abort();
    return 0;
}
