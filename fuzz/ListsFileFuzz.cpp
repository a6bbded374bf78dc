// A lists file's bytes, read as the component reads them, against a reading of
// the format written independently here; then saved as the component saves,
// through a real file, which must hold exactly the bytes the format prescribes
// and read back to the same records. The lines are also sorted:
// the order must agree with the comparison on every neighbour and keep equal
// lines in their order.

#include "FileIO.h"
#include "LineComparison.h"
#include "ListsFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

void CheckSort(const std::vector<String>& lines) {
    static const TLineComparison comparison;
    const std::vector<size_t> order = comparison.SortedOrder(lines);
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

    WriteListsFile(ScratchFile(), read.entries, read.values);
    const String back = ReadWholeFile(ScratchFile());
    if (back != ReferenceSave(read) || !(Read(back.data(), back.size()) == read))
        std::abort();
    return 0;
}
