// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/InternalExport.h"

#include <unicode/localpointer.h>
#include <unicode/ucol.h>

#include <array>
#include <string_view>

namespace qv {

// Case-insensitive ordering of texts in the user's collation setting (LC_ALL,
// then LC_COLLATE, then LANG, read when the collator is made): ICU's rules
// for that locale at secondary strength, so letter case is ignored and accents
// count. The C and POSIX locales take ICU's root rules, so that there too
// "apple" < "Banana" < "cherry" and accented letters sort beside their base
// letters. Texts are UTF-8; invalid bytes compare as U+FFFD.
//
// One thread uses a collator at a time; a thread of a parallel sort works with
// a Copy of its own.
class QV_INTERNAL_EXPORT Collator {
public:
    Collator();
    Collator(Collator&&) noexcept = default;
    Collator& operator=(Collator&&) noexcept = default;

    // A collator of the same rules, for another thread.
    Collator Copy() const;

    // Negative, zero or positive as `a` sorts before, with or after `b`. ICU's
    // comparison, which orders texts as their sort keys do.
    int Compare(std::string_view a, std::string_view b) const;

    // ICU's collator, for making sort keys.
    const UCollator* Handle() const { return FCollator.getAlias(); }

    // The ASCII characters a text may be read from, ordering from there as the
    // whole text does: none that a contraction or context of the rules continues
    // into, and no digit when digits compare as numbers. None at all when the
    // rules let one part of a text change how another part orders (French
    // accents read from the end, variable characters shifted). Found when first
    // asked for a locale (listing its contractions takes milliseconds) and kept.
    const std::array<bool, 128>& SafeStarts() const;

private:
    explicit Collator(UCollator* adopted);

    icu::LocalUCollatorPointer FCollator; // ICU's owner closes it
};

} // namespace qv
