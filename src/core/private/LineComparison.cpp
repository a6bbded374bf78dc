// SPDX-License-Identifier: MIT
#include "LineComparison.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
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

std::atomic<uint64_t> keyPartsMade{0};

// The sort key of a UTF-8 text, made piece by piece: only as much of it as a
// comparison needs is ever made. ICU makes each part again from the start of
// the text up to where the part ends, so parts must grow: a long key read in
// parts of one size would cost the square of its length.
class SortKeyReader {
public:
    SortKeyReader(const UCollator* collator, std::string_view text) : FCollator(collator) {
        const size_t length = std::min(text.size(), size_t(INT32_MAX));
        uiter_setUTF8(&FIterator, text.data(), static_cast<int32_t>(length));
    }
    // Writes up to `count` more key bytes; fewer means the key has ended. Key
    // bytes are never 0, so a key that ended compares as if padded with zeros.
    int32_t Next(uint8_t* key, int32_t count) {
        keyPartsMade.fetch_add(1, std::memory_order_relaxed);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucol_nextSortKeyPart(FCollator, &FIterator, FState, key, count, &status);
        if (U_FAILURE(status))
            throw std::bad_alloc();
        return n;
    }
    // Makes the rest of the key into `key`, from its start, in parts that start
    // at `part` bytes and double; returns its size. `key` only grows, so that
    // one buffer serves many keys.
    size_t MakeRest(std::vector<uint8_t>& key, size_t part) {
        size_t size = 0;
        for (;;) {
            if (key.size() < size + part)
                key.resize(size + part);
            const int32_t n = Next(key.data() + size, static_cast<int32_t>(part));
            size += size_t(n);
            if (size_t(n) < part)
                return size;
            part = NextPart(part);
        }
    }
    // The size of the part after one of `part` bytes.
    static size_t NextPart(size_t part) { return std::min(part * 2, size_t{1} << 30); }
    // A first part that holds the whole key of most texts of `size` bytes.
    static size_t WholeKeyPart(size_t size) { return std::min(size * 2 + 16, size_t{1} << 30); }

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

constexpr size_t SharedWork = 20000; // below this many items, one core does it all

size_t Cores() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Runs `work(begin, end, slice, collator)` over 0..count in slices, one thread
// per core when there is enough to share; each slice has a collator of its own.
template <class Work> void InSlices(size_t count, const UCollator* collator, const Work& work) {
    const size_t slices = count < SharedWork ? 1 : Cores();
    InParallel(slices, [&](size_t s) {
        const size_t begin = count * s / slices, end = count * (s + 1) / slices;
        if (s == 0) { // the calling thread's slice shares no collator
            work(begin, end, s, collator);
            return;
        }
        const CollatorCopy copy(collator);
        work(begin, end, s, copy.Get());
    });
}

// Sorts [first, last) by `less`, the two halves on two cores when there is
// enough to share. `less` must order no two elements alike, so the result is
// the one order there is.
template <class T, class Less> void SortInParallel(T* first, T* last, const Less& less) {
    const size_t count = size_t(last - first);
    if (count < SharedWork || Cores() < 2) {
        std::sort(first, last, less);
        return;
    }
    T* const middle = first + count / 2;
    InParallel(2, [&](size_t half) {
        if (half == 0)
            std::sort(first, middle, less);
        else
            std::sort(middle, last, less);
    });
    std::inplace_merge(first, middle, last, less);
}

void SortEntries(std::vector<SortEntry>& entries) {
    // Input that is in order already, or in reverse order, costs one pass.
    if (std::is_sorted(entries.begin(), entries.end(), PrefixLess))
        return;
    if (std::is_sorted(entries.rbegin(), entries.rend(), PrefixLess)) {
        std::reverse(entries.begin(), entries.end());
        return;
    }
    SortInParallel(entries.data(), entries.data() + entries.size(), PrefixLess);
}

// The texts of a slice, read in order, each told apart from a repeat of the one
// before it; the one before stays readable in a second scratch.
class SliceTexts {
public:
    explicit SliceTexts(const TLineComparison::TextOf& textOf) : FTextOf(textOf) {}
    // The text of line `index`; sets `repeated` when it equals the one read before.
    std::string_view Read(size_t index, bool& repeated) {
        const std::string_view text = FTextOf(index, FScratch[FReads % 2]);
        repeated = FReads++ > 0 && text == FPrevious;
        FPrevious = text;
        return text;
    }

private:
    const TLineComparison::TextOf& FTextOf;
    String FScratch[2];
    std::string_view FPrevious;
    size_t FReads = 0;
};

using KeyView = std::basic_string_view<uint8_t>;

// Keys kept in blocks that never move, so that views of them stay valid while
// more are added.
class KeyStore {
public:
    KeyView Add(const uint8_t* key, size_t size) {
        if (size > FCapacity - FUsed) {
            FCapacity = std::max(size, BlockBytes);
            FBlocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(FCapacity));
            FUsed = 0;
        }
        uint8_t* const at = FBlocks.back().get() + FUsed;
        if (size > 0)
            std::memcpy(at, key, size);
        FUsed += size;
        return KeyView(at, size);
    }

private:
    static constexpr size_t BlockBytes = size_t{1} << 20;
    std::vector<std::unique_ptr<uint8_t[]>> FBlocks;
    size_t FCapacity = 0, FUsed = 0;
};

// The whole sort keys of the entries at `positions` (each an index into
// `entries`), made on every core; a text equal to the one before it shares its
// key. The views point into `stores`, one for each slice.
std::vector<KeyView> WholeKeys(const std::vector<SortEntry>& entries,
                               const std::vector<size_t>& positions, const UCollator* collator,
                               const TLineComparison::TextOf& textOf,
                               std::vector<KeyStore>& stores) {
    const size_t count = positions.size();
    std::vector<KeyView> keys(count);
    stores.resize(Cores());
    InSlices(count, collator, [&](size_t begin, size_t end, size_t slice, const UCollator* c) {
        KeyStore& store = stores[slice];
        SliceTexts texts(textOf);
        std::vector<uint8_t> key;
        for (size_t i = begin; i < end; ++i) {
            bool repeated = false;
            const std::string_view text = texts.Read(entries[positions[i]].index, repeated);
            if (repeated) {
                keys[i] = keys[i - 1];
                continue;
            }
            const size_t size =
                SortKeyReader(c, text).MakeRest(key, SortKeyReader::WholeKeyPart(text.size()));
            keys[i] = store.Add(key.data(), size);
        }
    });
    return keys;
}

// How many leading bytes all `keys` share.
size_t SharedPrefix(const KeyView* first, const KeyView* last) {
    size_t shared = first->size();
    for (const KeyView* key = first + 1; key != last && shared > 0; ++key) {
        const auto mismatch = std::mismatch(first->begin(), first->begin() + std::ptrdiff_t(shared),
                                            key->begin(), key->end());
        shared = size_t(mismatch.first - first->begin());
    }
    return shared;
}

// Puts the entries of each run (a stretch of equal key prefixes whose keys go
// on) in order by their whole keys. The keys are made for all runs at once, on
// every core, and each run is compared past the bytes all its keys share, so
// the work grows with the texts' total size, never with the square of one.
void SortTiedRuns(std::vector<SortEntry>& entries,
                  const std::vector<std::pair<size_t, size_t>>& runs, const UCollator* collator,
                  const TLineComparison::TextOf& textOf) {
    std::vector<size_t> positions;
    for (const auto& [first, last] : runs)
        for (size_t p = first; p < last; ++p)
            positions.push_back(p);
    std::vector<KeyStore> stores;
    const std::vector<KeyView> keys = WholeKeys(entries, positions, collator, textOf, stores);

    struct Tied {
        KeyView key; // past the bytes its run shares
        SortEntry entry;
    };
    std::vector<Tied> run;
    size_t at = 0;
    for (const auto& [first, last] : runs) {
        const size_t size = last - first;
        const size_t shared = SharedPrefix(&keys[at], &keys[at] + size);
        run.clear();
        for (size_t k = 0; k < size; ++k)
            run.push_back({keys[at + k].substr(shared), entries[first + k]});
        SortInParallel(run.data(), run.data() + run.size(), [](const Tied& a, const Tied& b) {
            if (const int order = a.key.compare(b.key))
                return order < 0;
            return a.entry.index < b.entry.index;
        });
        for (size_t k = 0; k < size; ++k)
            entries[first + k] = run[k].entry;
        at += size;
    }
}

} // namespace

TLineComparison::TLineComparison() : FCollator(OpenCollator()) {}

TLineComparison::~TLineComparison() {
    ucol_close(FCollator);
}

int TLineComparison::Compare(std::string_view a, std::string_view b) const {
    SortKeyReader keyA(FCollator, a), keyB(FCollator, b);
    constexpr size_t FirstPart = 64; // most comparisons end within it
    uint8_t firstA[FirstPart], firstB[FirstPart];
    std::vector<uint8_t> restA, restB;
    for (size_t part = FirstPart;;) {
        uint8_t* bytesA = firstA;
        uint8_t* bytesB = firstB;
        if (part > FirstPart) {
            restA.resize(part);
            restB.resize(part);
            bytesA = restA.data();
            bytesB = restB.data();
        }
        const int32_t na = keyA.Next(bytesA, int32_t(part)), nb = keyB.Next(bytesB, int32_t(part));
        if (const int order = std::memcmp(bytesA, bytesB, size_t(std::min(na, nb))))
            return order < 0 ? -1 : 1;
        if (na != nb)
            return na < nb ? -1 : 1;
        if (size_t(na) < part)
            return 0;
        part = part == FirstPart ? SortKeyReader::WholeKeyPart(std::max(a.size(), b.size()))
                                 : SortKeyReader::NextPart(part);
    }
}

uint64_t TLineComparison::KeyPartsMade() {
    return keyPartsMade.load();
}

std::vector<size_t> TLineComparison::SortedOrder(size_t count, const TextOf& textOf) const {
    std::vector<SortEntry> entries(count);
    InSlices(count, FCollator, [&](size_t begin, size_t end, size_t, const UCollator* collator) {
        SliceTexts texts(textOf);
        for (size_t i = begin; i < end; ++i) {
            bool repeated = false;
            const std::string_view text = texts.Read(i, repeated);
            if (repeated) { // the same key
                entries[i] = entries[i - 1];
                entries[i].index = static_cast<uint32_t>(i);
                continue;
            }
            uint8_t prefix[PrefixBytes] = {};
            const int32_t n = SortKeyReader(collator, text).Next(prefix, PrefixBytes);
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
    if (!runs.empty())
        SortTiedRuns(entries, runs, FCollator, textOf);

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
