#include "ListsFormat.h"
#include "Exception.h"
#include "ExpectRaises.h"

#include <gtest/gtest.h>

using namespace qv;

// Every byte a paired line cannot hold is found wherever it stands in a record
// of any length, on either side of each eight-byte word; a ";" in a value is
// held everywhere.
TEST(ListsFormat, TheCheckFindsEveryUnheldByteAtEveryPlace) {
    const struct {
        char byte;
        const char* name;
    } bytes[] = {
        {'\r', "a carriage return"}, {'\n', "a line feed"}, {'\0', "a NUL byte"}, {';', "\";\""}};
    for (size_t size = 1; size <= 25; ++size) {
        for (size_t at = 0; at < size; ++at) {
            for (const auto& b : bytes) {
                String text(size, 'x');
                text[at] = b.byte;
                SCOPED_TRACE(::testing::Message()
                             << "size " << size << ", at " << at << ", " << b.name);
                ExpectRaises<ERecordError>(
                    [&] {
                        CheckListsRecords(TLines{"ok", text}, TLines{"1", "2"});
                    },
                    String("Cannot save record 1: its entry holds ") + b.name);
                if (b.byte == ';') {
                    CheckListsRecords(TLines{"ok", "x"}, TLines{"1", text});
                } else {
                    ExpectRaises<ERecordError>(
                        [&] {
                            CheckListsRecords(TLines{"ok", "x"}, TLines{"1", text});
                        },
                        String("Cannot save record 1: its value holds ") + b.name);
                }
            }
        }
        CheckListsRecords(TLines{String(size, '\xff')}, TLines{String(size, '\x80')});
    }
}
