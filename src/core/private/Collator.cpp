// SPDX-License-Identifier: MIT
#include "private/Collator.h"

#include <unicode/uset.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace qv {

namespace {

// The user's collation setting as ICU names a locale: the first of LC_ALL,
// LC_COLLATE and LANG that is set, without its codeset and modifier ("sv_SE" of
// "sv_SE.UTF-8@euro"); "" (ICU's root rules) for C, POSIX or none at all.
std::string CollationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset, so the next one is tried.
        if (!value || !*value)
            continue;
        const std::string_view setting(value);
        // Without a "." or "@" the search gives npos and the whole setting is kept; "C.UTF-8" is
        // cut to "C" and so takes the root rules.
        const std::string name(setting.substr(0, setting.find_first_of(".@")));
        return name == "C" || name == "POSIX" ? std::string() : name;
    }
    return std::string();
}

// The caller owns the collator returned; the constructor hands it to FCollator, which closes it.
UCollator* OpenUserCollator() {
    const std::string name = CollationLocale();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        // ICU calls do nothing when handed a failed status, so it must be reset before the second
        // try.
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status); // root rules
    }
    if (U_FAILURE(status) || !collator)
        throw std::bad_alloc();
    ucol_setStrength(collator, UCOL_SECONDARY);
    return collator;
}

// The characters `text` of `length` UTF-16 units goes on with after its first.
void ForbidContinuations(const std::vector<UChar>& text, int32_t length,
                         std::array<bool, 128>& safe) {
    // Starts at 1 because a contraction read from its first character is still whole: "ch" rules
    // out 'h' but not 'c'.
    for (int32_t k = 1; k < length; ++k)
        if (text[size_t(k)] < 0x80)
            safe[text[size_t(k)]] = false;
}

// Starts with every character unsafe, so each early return gives the cautious answer; only
// printable ASCII is then allowed, and contractions take characters away again.
std::array<bool, 128> SafeStartsOf(const UCollator* collator) {
    std::array<bool, 128> safe{};
    UErrorCode status = U_ZERO_ERROR;
    if (ucol_getAttribute(collator, UCOL_FRENCH_COLLATION, &status) == UCOL_ON ||
        ucol_getAttribute(collator, UCOL_ALTERNATE_HANDLING, &status) == UCOL_SHIFTED ||
        U_FAILURE(status))
        return safe;
    const bool numeric = ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &status) == UCOL_ON;
    const icu::LocalUSetPointer contractions(uset_openEmpty());
    // The null skips expansions, which are not needed here; `true` adds the contexts that precede
    // a character to the set.
    ucol_getContractionsAndExpansions(collator, contractions.getAlias(), nullptr, true, &status);
    if (U_FAILURE(status))
        return safe;
    for (int c = 0x20; c < 0x7f; ++c)
        safe[size_t(c)] = !(numeric && c >= '0' && c <= '9');
    const int32_t strings = uset_getItemCount(contractions.getAlias());
    std::vector<UChar> text(64);
    for (int32_t item = 0; item < strings; ++item) {
        UChar32 start = 0, end = 0;
        status = U_ZERO_ERROR;
        // An item that is a range of characters gives length 0, so ForbidContinuations does
        // nothing for it; only strings count.
        int32_t length = uset_getItem(contractions.getAlias(), item, &start, &end, text.data(),
                                      int32_t(text.size()), &status);
        // On overflow ICU returns the length it needs, so one retry with the larger buffer is
        // enough. The buffer stays large for later items.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(size_t(length));
            status = U_ZERO_ERROR;
            length = uset_getItem(contractions.getAlias(), item, &start, &end, text.data(),
                                  int32_t(text.size()), &status);
        }
        if (U_SUCCESS(status))
            ForbidContinuations(text, length, safe);
    }
    return safe;
}

} // namespace

Collator::Collator() : Collator(OpenUserCollator()) {}

Collator::Collator(UCollator* adopted) : FCollator(adopted) {}

Collator Collator::Copy() const {
    UErrorCode status = U_ZERO_ERROR;
#if U_ICU_VERSION_MAJOR_NUM >= 71
    UCollator* copy = ucol_clone(Handle(), &status);
#else
    UCollator* copy = ucol_safeClone(Handle(), nullptr, nullptr, &status);
#endif
    if (U_FAILURE(status) || !copy) {
        // Closing a null collator does nothing, so this serves both ways of failing.
        ucol_close(copy);
        throw std::bad_alloc();
    }
    return Collator(copy);
}

// ICU takes 32-bit lengths, so only the first INT32_MAX bytes of a longer text are compared. An
// empty view may hold a null pointer, hence the "" passed in its place.
int Collator::Compare(std::string_view a, std::string_view b) const {
    auto length = [](std::string_view text) {
        return static_cast<int32_t>(std::min(text.size(), size_t(INT32_MAX)));
    };
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = ucol_strcollUTF8(Handle(), a.empty() ? "" : a.data(), length(a),
                                                    b.empty() ? "" : b.data(), length(b), &status);
    if (U_FAILURE(status))
        throw std::bad_alloc();
    return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

const std::array<bool, 128>& Collator::SafeStarts() const {
    // Shared by all collators of the process, which may run on different threads, so the lock
    // covers both lookup and insertion, and a locale's contractions are listed once.
    static std::mutex guard;
    static std::map<std::string, std::array<bool, 128>> known;
    UErrorCode status = U_ZERO_ERROR;
    const char* locale = ucol_getLocaleByType(Handle(), ULOC_VALID_LOCALE, &status);
    const std::string name = U_SUCCESS(status) && locale ? locale : "";
    const std::lock_guard<std::mutex> lock(guard);
    auto found = known.find(name);
    if (found == known.end())
        found = known.emplace(name, SafeStartsOf(Handle())).first;
    // The reference stays valid after the lock is released: a std::map never moves its elements,
    // and none is erased or changed here.
    return found->second;
}

} // namespace qv
