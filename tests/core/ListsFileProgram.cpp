// SPDX-License-Identifier: MIT
// One save or one load of a lists file, for the system-call fault test
// (syscall_faults.sh): it writes "begin" and "end" around the file work so that
// the test can tell the calls of the work from those of the program's start.
//
//   lists_file_program save FILE RECORDS [TAG]
//                                          saves RECORDS numbered records,
//                                          their entries naming TAG
//   lists_file_program load FILE           loads and prints "N records, H"
//
// Exits 0 when the work reported success, 1 with the error's message on
// standard error when it raised one.

#include "private/ListsFormat.h"
#include <qvcombobox/Exception.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

using namespace qv;

namespace {

void Mark(const char* text) {
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text, std::strlen(text));
}

// A hash of the records, so that the test can compare a load with the file.
unsigned long long Hash(const ListsRecords& records) {
    unsigned long long hash = 1469598103934665603ull;
    const auto mix = [&](std::string_view text) {
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash = (hash ^ 0xffu) * 1099511628211ull;
    };
    for (size_t i = 0; i < records.entries.Count(); ++i) {
        mix(records.entries[i]);
        mix(records.values[i]);
    }
    return hash;
}

} // namespace

int main(int argc, char** argv) {
    const String mode = argc > 2 ? argv[1] : "";
    if ((mode != "save" || argc < 4 || argc > 5) && (mode != "load" || argc != 3)) {
        std::fprintf(stderr, "usage: %s save FILE RECORDS [TAG] | load FILE\n", argv[0]);
        return 2;
    }
    try {
        if (mode == "save") {
            LineList entries, values;
            const String tag = argc == 5 ? argv[4] : "a save";
            for (int i = 0, n = std::atoi(argv[3]); i < n; ++i) {
                entries.Add("entry " + IntToStr(i) + " of " + tag);
                values.Add(std::to_string(static_cast<long long>(i) * 7919));
            }
            Mark("begin\n");
            WriteListsFile(argv[2], entries, values);
            Mark("end\n");
            std::printf("saved\n");
        } else {
            Mark("begin\n");
            const ListsRecords records = ReadListsFile(argv[2]);
            Mark("end\n");
            std::printf("%zu records, %llx\n", records.entries.Count(), Hash(records));
        }
    } catch (const Exception& e) {
        Mark("end\n");
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
