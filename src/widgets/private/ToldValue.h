// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The value a combo box last told of its selected record, kept as bytes so
// that whether the value has changed since is known without turning either
// into text: a value may be a line of gigabytes, whose text is twice as many
// and takes seconds to make.

#include <qvcombobox/LineList.h>

#include <string_view>

namespace qv {

class ToldValue {
public:
    // Keeps `values[row]` as the value told ("" for a row it does not have).
    void Keep(const LineList& values, int row);
    // Whether `values[row]` is the value told.
    bool Is(const LineList& values, int row);
    // The same of a value that no list of values holds (a model's of the
    // program's own), kept as a copy.
    void Keep(std::string_view value);
    bool Is(std::string_view value) const { return value == Told(); }

private:
    // A value longer than this is not copied: the list it is one of is shared
    // instead, at the cost of the next change of that list copying its places.
    static constexpr size_t MostCopied = 64 * 1024;

    static std::string_view At(const LineList& values, int row);
    std::string_view Told() const;

    String FCopy;
    LineList FShared; // holds a long value told: line FRow of it
    int FRow = -1;
};

} // namespace qv
