#pragma once

// The lists file: one paired line "entry;value" per record. A line is split at
// its first ";"; a line without one is both entry and value.

#include "TLines.h"

#include <memory>

namespace qv {

struct ListsRecords {
    TLines entries, values;
};

// The records of a lists file's bytes, in one pass; entries and values are views
// into `bytes`.
ListsRecords ParseLists(std::shared_ptr<const String> bytes);
class TFileWriter;

// The bytes of a lists file for `entries`, entry i paired with value i, CR LF
// after every line; needs at least as many values as entries.
void FormatLists(const TLines& entries, const TLines& values, TFileWriter& file);

// Raises EFOpenError, EReadError or EOutOfResources; see FileIO.h and Exception.h.
ListsRecords ReadListsFile(const String& fileName);
// Raises ERecordError "Cannot save record <i>: its entry holds ..." for the
// first record that a lists file cannot give back unchanged: an entry holding
// ";", or an entry or value holding CR, LF or NUL.
void CheckListsRecords(const TLines& entries, const TLines& values);
// Checks every record, then streams them into the file; raises ERecordError,
// EFCreateError or EWriteError, leaving an existing file as it was.
void WriteListsFile(const String& fileName, const TLines& entries, const TLines& values);

} // namespace qv
