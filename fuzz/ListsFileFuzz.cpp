// A lists file's bytes, read as the component reads them, against a reading of
// the format written independently here; then saved, through a real file, and
// read back: the records must come back unchanged.

#include "FileIO.h"
#include "ListsFormat.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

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
    Records records;
    records.entries = SplitTextLines(data, size);
    records.values = SplitPairedLines(records.entries);
    return records;
}

const String& ScratchFile() {
    static const String path = [] {
        const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return String(shm) + "/qv_fuzz_lists_" + IntToStr(int(getpid())) + ".dat";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Records read = Read(reinterpret_cast<const char*>(data), size);
    if (!(read == ReferenceReading(data, size)))
        std::abort();

    const String text = JoinTextLines(PairedLines(read.entries, read.values));
    ReplaceFile(ScratchFile(), text.data(), text.size());
    const String back = ReadWholeFile(ScratchFile());
    if (back != text || !(Read(back.data(), back.size()) == read))
        std::abort();
    return 0;
}
