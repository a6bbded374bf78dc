// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The lists file: a text file (TextFile.h) split at ";", one paired line
// "entry;value" per record. A line is split at its first ";"; a line without
// one is both entry and value.

#include "private/InternalExport.h"
#include "private/WorkProgress.h"
#include <qvcombobox/LineList.h>

#include <memory>

namespace qv {

// What splits a paired line.
constexpr char Separator = ';';

struct ListsRecords {
    LineList entries, values;
};

// The records of a lists file's bytes, in one pass; entries and values are views
// into `bytes`. `progress`, when given, counts the bytes read.
ListsRecords ParseLists(std::shared_ptr<const String> bytes, WorkProgress* progress = nullptr);
class FileWriter;

// The bytes of a lists file for `entries`, entry i paired with value i, CR LF
// after every line; needs at least as many values as entries. Each record is
// checked as it is made (CheckRecord). `progress`, when given, counts the
// records handed to a file (not those only counted, FileWriter::ToFile()).
void FormatLists(const LineList& entries, const LineList& values, FileWriter& file,
                 WorkProgress* progress = nullptr);

// The record's paired line "entry;value" where it lies in the bytes read,
// entry, separator and value one after another, as a load leaves it (and a
// sort, which moves records whole); an empty view where it does not.
std::string_view PairedLineInPlace(std::string_view entry, std::string_view value);

// Raises ERecordError "Cannot save record <index>: its entry holds ..." when a
// lists file cannot give the record back unchanged: an entry holding the
// separator, or an entry or value holding what no text line holds (CR, LF or
// NUL).
void CheckRecord(size_t index, std::string_view entry, std::string_view value);

// Raises EFOpenError, EReadError or EOutOfResources; see FileIO.h and Exception.h.
// `progress`, when given, counts the bytes read once the file is in memory.
QV_INTERNAL_EXPORT ListsRecords ReadListsFile(const String& fileName,
                                              WorkProgress* progress = nullptr);
// Streams the records into the file; raises EStringListError "List index out
// of bounds (<values>)" for fewer values than entries, ERecordError for the
// first record the file cannot hold, EFCreateError or EWriteError, leaving an
// existing file as it was either way.
// `progress`, when given, counts the records written.
QV_INTERNAL_EXPORT void WriteListsFile(const String& fileName, const LineList& entries,
                                       const LineList& values, WorkProgress* progress = nullptr);

} // namespace qv
