#include "LineComparison.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <numeric>
#include <thread>

namespace qv {

namespace {

// The user's collation setting as ICU names a locale: the first of LC_ALL,
// LC_COLLATE and LANG that is set, without its codeset and modifier ("sv_SE" of
// "sv_SE.UTF-8@euro"); "" (ICU's root rules) for C, POSIX or none at all.
std::string CollationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string_view setting(value);
        const std::string name(setting.substr(0, setting.find_first_of(".@")));
        return name == "C" || name == "POSIX" ? std::string() : name;
    }
    return std::string();
}

UCollator* OpenCollator() {
    const std::string name = CollationLocale();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status); // root rules
    }
    ucol_setStrength(collator, UCOL_SECONDARY);
    return collator;
}

// One collator for each worker thread: ICU collators are not shared between
// threads that use them at once.
class CollatorCopy {
public:
    explicit CollatorCopy(const UCollator* collator) {
        UErrorCode status = U_ZERO_ERROR;
#if U_ICU_VERSION_MAJOR_NUM >= 71
        FCollator = ucol_clone(collator, &status);
#else
        FCollator = ucol_safeClone(collator, nullptr, nullptr, &status);
#endif
        if (U_FAILURE(status) || !FCollator)
            throw std::bad_alloc();
    }
    ~CollatorCopy() {
        ucol_close(FCollator);
    }
    CollatorCopy(const CollatorCopy&) = delete;
    CollatorCopy& operator=(const CollatorCopy&) = delete;
    const UCollator* Get() const {
        return FCollator;
    }

private:
    UCollator* FCollator;
};

// The sort key of a UTF-8 text, made piece by piece: only as much of it as a
// comparison needs is ever made.
class SortKeyReader {
public:
    SortKeyReader(const UCollator* collator, std::string_view text) : FCollator(collator) {
        const size_t length = std::min(text.size(), size_t(INT32_MAX));
        uiter_setUTF8(&FIterator, text.data(), static_cast<int32_t>(length));
    }
    // Writes up to `count` more key bytes; fewer means the key has ended. Key
    // bytes are never 0, so a key that ended compares as if padded with zeros.
    int32_t Next(uint8_t* key, int32_t count) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucol_nextSortKeyPart(FCollator, &FIterator, FState, key, count, &status);
        if (U_FAILURE(status))
            throw std::bad_alloc();
        return n;
    }

private:
    const UCollator* FCollator;
    UCharIterator FIterator;
    uint32_t FState[2] = {0, 0};
};

constexpr int32_t PrefixBytes = 16;

// A line's place in the sort: the first 16 bytes of its sort key as two numbers
// that order as the bytes do, then its index.
struct SortEntry {
    uint64_t high, low;
    uint32_t index;
    bool complete; // the whole key fits in the prefix
};

uint64_t BigEndian(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | bytes[i];
    return value;
}

bool PrefixLess(const SortEntry& a, const SortEntry& b) {
    if (a.high != b.high)
        return a.high < b.high;
    if (a.low != b.low)
        return a.low < b.low;
    return a.index < b.index;
}

bool SamePrefix(const SortEntry& a, const SortEntry& b) {
    return a.high == b.high && a.low == b.low;
}

// Runs task(0) .. task(tasks - 1), each on a thread of its own but the first,
// which runs here; with no thread to be had, a task runs here too. The first
// error of any task is raised once all have ended.
template <class Task> void InParallel(size_t tasks, const Task& task) {
    std::vector<std::exception_ptr> errors(tasks);
    auto run = [&](size_t t) {
        try {
            task(t);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < tasks; ++t) {
        try {
            threads.emplace_back(run, t);
        } catch (const std::system_error&) {
            run(t);
        }
    }
    if (tasks > 0)
        run(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

// Runs `work(begin, end, collator)` over 0..count in slices, one thread per core
// when there is enough to share.
template <class Work> void InSlices(size_t count, const UCollator* collator, const Work& work) {
    const size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const size_t slices = count < 20000 ? 1 : cores;
    if (slices == 1) {
        work(size_t{0}, count, collator);
        return;
    }
    InParallel(slices, [&](size_t s) {
        const CollatorCopy copy(collator);
        work(count * s / slices, count * (s + 1) / slices, copy.Get());
    });
}

void SortEntries(std::vector<SortEntry>& entries) {
    if (entries.size() < 20000 || std::thread::hardware_concurrency() < 2) {
        std::sort(entries.begin(), entries.end(), PrefixLess);
        return;
    }
    const auto middle = entries.begin() + std::ptrdiff_t(entries.size() / 2);
    InParallel(2, [&](size_t half) {
        if (half == 0)
            std::sort(entries.begin(), middle, PrefixLess);
        else
            std::sort(middle, entries.end(), PrefixLess);
    });
    std::inplace_merge(entries.begin(), middle, entries.end(), PrefixLess);
}

// Orders a run of entries whose key prefixes are equal by their whole keys.
void SortRun(SortEntry* first, SortEntry* last, const UCollator* collator,
             const TLineComparison::TextOf& textOf, String& scratch) {
    std::vector<uint8_t> keys;
    std::vector<size_t> ends;
    for (SortEntry* e = first; e != last; ++e) {
        SortKeyReader reader(collator, textOf(e->index, scratch));
        constexpr int32_t chunk = 256;
        for (int32_t n = chunk; n == chunk;) {
            const size_t at = keys.size();
            keys.resize(at + chunk);
            n = reader.Next(keys.data() + at, chunk);
            keys.resize(at + size_t(n));
        }
        ends.push_back(keys.size());
    }
    std::vector<size_t> order(ends.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto key = [&](size_t i) {
        const size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::basic_string_view<uint8_t>(keys.data() + begin, ends[i] - begin);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<SortEntry> sorted;
    sorted.reserve(order.size());
    for (size_t i : order)
        sorted.push_back(first[i]);
    std::copy(sorted.begin(), sorted.end(), first);
}

} // namespace

TLineComparison::TLineComparison() : FCollator(OpenCollator()) {}

TLineComparison::~TLineComparison() {
    ucol_close(FCollator);
}

int TLineComparison::Compare(std::string_view a, std::string_view b) const {
    SortKeyReader keyA(FCollator, a), keyB(FCollator, b);
    constexpr int32_t chunk = 64;
    uint8_t bytesA[chunk], bytesB[chunk];
    for (;;) {
        const int32_t na = keyA.Next(bytesA, chunk), nb = keyB.Next(bytesB, chunk);
        if (const int order = std::memcmp(bytesA, bytesB, size_t(std::min(na, nb))))
            return order < 0 ? -1 : 1;
        if (na != nb)
            return na < nb ? -1 : 1;
        if (na < chunk)
            return 0;
    }
}

std::vector<size_t> TLineComparison::SortedOrder(size_t count, const TextOf& textOf) const {
    std::vector<SortEntry> entries(count);
    InSlices(count, FCollator, [&](size_t begin, size_t end, const UCollator* collator) {
        String scratch;
        for (size_t i = begin; i < end; ++i) {
            uint8_t prefix[PrefixBytes] = {};
            SortKeyReader reader(collator, textOf(i, scratch));
            const int32_t n = reader.Next(prefix, PrefixBytes);
            entries[i] = {BigEndian(prefix), BigEndian(prefix + 8), static_cast<uint32_t>(i),
                          n < PrefixBytes};
        }
    });
    SortEntries(entries);

    // Runs of equal prefixes whose keys go on are put in order by their whole keys.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t begin = 0, end; begin < count; begin = end) {
        end = begin + 1;
        while (end < count && SamePrefix(entries[begin], entries[end]))
            ++end;
        if (end - begin > 1 && !entries[begin].complete)
            runs.emplace_back(begin, end);
    }
    InSlices(runs.size(), FCollator, [&](size_t begin, size_t end, const UCollator* collator) {
        String scratch;
        for (size_t r = begin; r < end; ++r)
            SortRun(&entries[runs[r].first], &entries[runs[r].second], collator, textOf, scratch);
    });

    std::vector<size_t> order;
    order.reserve(count);
    for (const SortEntry& entry : entries)
        order.push_back(entry.index);
    return order;
}

std::vector<size_t> TLineComparison::SortedOrder(const TLines& lines) const {
    return SortedOrder(lines.size(), [&](size_t i, String&) { return lines[i]; });
}

} // namespace qv
