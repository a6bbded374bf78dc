// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/InternalExport.h"
#include <qvcombobox/TLines.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct UCollator; // ICU's

namespace qv {

// Case-insensitive ordering of lines in the user's collation setting (LC_ALL,
// then LC_COLLATE, then LANG, read when the comparison is made): ICU's rules
// for that locale at secondary strength, so letter case is ignored and accents
// count. The C and POSIX locales take ICU's root rules, so that there too
// "apple" < "Banana" < "cherry" and accented letters sort beside their base
// letters. Lines are UTF-8; invalid bytes compare as U+FFFD.
//
// Compare and SortedOrder are one ordering: Compare is ICU's comparison, which
// orders texts as their ICU sort keys do, and SortedOrder compares those keys.
class QV_INTERNAL_EXPORT TLineComparison {
public:
    TLineComparison();
    ~TLineComparison();
    TLineComparison(const TLineComparison&) = delete;
    TLineComparison& operator=(const TLineComparison&) = delete;

    // Negative, zero or positive as `a` sorts before, with or after `b`.
    int Compare(std::string_view a, std::string_view b) const;

    // The text of line `index`: a view of the line itself, or of `scratch` after
    // writing the line there. Called from several threads at once, each with its
    // own scratch.
    using TextOf = std::function<std::string_view(size_t index, String& scratch)>;
    // The indices 0..count-1 (count within 32 bits, as a list's is) in
    // ascending order of their texts; texts that compare equal keep their order.
    std::vector<uint32_t> SortedOrder(size_t count, const TextOf& textOf) const;
    std::vector<uint32_t> SortedOrder(const TLines& lines) const;

    // How many sort-key bytes all sorts have made so far: a measure of their
    // cost for tests, which ICU's own work grows with.
    static uint64_t KeyBytesMade();

private:
    UCollator* FCollator;
};

} // namespace qv
