// SPDX-License-Identifier: MIT
#include "private/LineComparison.h"

#include <unicode/localpointer.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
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
        FCollator.adoptInstead(ucol_clone(collator, &status));
#else
        FCollator.adoptInstead(ucol_safeClone(collator, nullptr, nullptr, &status));
#endif
        if (U_FAILURE(status) || FCollator.isNull())
            throw std::bad_alloc();
    }
    const UCollator* Get() const {
        return FCollator.getAlias();
    }

private:
    icu::LocalUCollatorPointer FCollator; // ICU's owner closes it
};

// ICU's comparison of two UTF-8 texts, which orders them as their sort keys
// do; invalid bytes compare as U+FFFD in both.
int CompareTexts(const UCollator* collator, std::string_view a, std::string_view b) {
    auto length = [](std::string_view text) {
        return static_cast<int32_t>(std::min(text.size(), size_t(INT32_MAX)));
    };
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = ucol_strcollUTF8(collator, a.empty() ? "" : a.data(), length(a),
                                                    b.empty() ? "" : b.data(), length(b), &status);
    if (U_FAILURE(status))
        throw std::bad_alloc();
    return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

std::atomic<uint64_t> keyBytesMade{0};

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
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucol_nextSortKeyPart(FCollator, &FIterator, FState, key, count, &status);
        if (U_FAILURE(status))
            throw std::bad_alloc();
        keyBytesMade.fetch_add(uint64_t(n), std::memory_order_relaxed);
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

constexpr int32_t PrefixBytes = 12;

// A line's place in the sort, in 16 bytes: the first 12 bytes of its sort key
// as two numbers that order as the bytes do, then its index. Past its end a
// key reads as zeros, which no key byte is, so a key that ends within the
// prefix has a zero last byte.
struct SortEntry {
    uint64_t high;
    uint32_t low;
    uint32_t index;
    bool Complete() const { return (low & 0xff) == 0; } // the whole key is in the prefix
};
static_assert(sizeof(SortEntry) == 16);

template <class Number> Number BigEndian(const uint8_t* bytes) {
    Number value = 0;
    for (size_t i = 0; i < sizeof(Number); ++i)
        value = Number(value << 8 | bytes[i]);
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
    // Parting at the median in place lets the halves sort at once, with no
    // buffer for a merge after them.
    T* const middle = first + count / 2;
    std::nth_element(first, middle, last, less);
    InParallel(2, [&](size_t half) {
        if (half == 0)
            std::sort(first, middle, less);
        else
            std::sort(middle, last, less);
    });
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
    // The text of line `index` from byte `skip` on; sets `repeated` when it
    // equals the one read before.
    std::string_view Read(size_t index, size_t skip, bool& repeated) {
        const std::string_view text = Tail(FTextOf(index, FScratch[FReads % 2]), skip);
        repeated = FReads++ > 0 && text == FPrevious;
        FPrevious = text;
        return text;
    }
    static std::string_view Tail(std::string_view text, size_t skip) {
        return text.substr(std::min(skip, text.size()));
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

// A stretch of entries whose key prefixes are equal and go on: their lines
// are put in order by what follows their first `skip` bytes, which all of them
// share.
struct TiedRun {
    size_t first, last, skip;
};

// An entry of a tied run, and the byte its run's lines are read from.
struct TiedLine {
    size_t position, skip;
};

std::vector<TiedLine> LinesOf(const std::vector<TiedRun>& runs) {
    std::vector<TiedLine> lines;
    for (const TiedRun& run : runs)
        for (size_t p = run.first; p < run.last; ++p)
            lines.push_back({p, run.skip});
    return lines;
}

// Makes the key prefixes of `count` lines, each from its skip on, on every
// core: lineAt(i) tells where the i-th is among the entries, whose indices are
// set.
template <class LineAt>
void MakePrefixes(std::vector<SortEntry>& entries, size_t count, const LineAt& lineAt,
                  const UCollator* collator, const TLineComparison::TextOf& textOf) {
    InSlices(count, collator, [&](size_t begin, size_t end, size_t, const UCollator* c) {
        SliceTexts texts(textOf);
        const SortEntry* before = nullptr;
        for (size_t i = begin; i < end; ++i) {
            const TiedLine line = lineAt(i);
            SortEntry& entry = entries[line.position];
            bool repeated = false;
            const std::string_view text = texts.Read(entry.index, line.skip, repeated);
            if (repeated) { // the same key
                entry = {before->high, before->low, entry.index};
            } else {
                uint8_t prefix[PrefixBytes] = {};
                SortKeyReader(c, text).Next(prefix, PrefixBytes);
                entry = {BigEndian<uint64_t>(prefix), BigEndian<uint32_t>(prefix + 8), entry.index};
            }
            before = &entry;
        }
    });
}

// The runs of equal key prefixes in [first, last) whose keys go on.
void AddTiedRuns(const std::vector<SortEntry>& entries, size_t first, size_t last, size_t skip,
                 std::vector<TiedRun>& runs) {
    for (size_t begin = first, end; begin < last; begin = end) {
        end = begin + 1;
        while (end < last && SamePrefix(entries[begin], entries[end]))
            ++end;
        if (end - begin > 1 && !entries[begin].Complete())
            runs.push_back({begin, end, skip});
    }
}

// The whole sort keys of `lines`, made on every core; a text equal to the one
// before it shares its key. The views point into `stores`, one for each slice.
std::vector<KeyView> WholeKeys(const std::vector<SortEntry>& entries,
                               const std::vector<TiedLine>& lines, const UCollator* collator,
                               const TLineComparison::TextOf& textOf,
                               std::vector<KeyStore>& stores) {
    const size_t count = lines.size();
    std::vector<KeyView> keys(count);
    stores.resize(Cores());
    InSlices(count, collator, [&](size_t begin, size_t end, size_t slice, const UCollator* c) {
        KeyStore& store = stores[slice];
        SliceTexts texts(textOf);
        std::vector<uint8_t> key;
        for (size_t i = begin; i < end; ++i) {
            bool repeated = false;
            const std::string_view text =
                texts.Read(entries[lines[i].position].index, lines[i].skip, repeated);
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

// Puts the entries of each run in order by the whole keys of their lines (from
// the run's skip on). The keys are made for all runs at once, on every core,
// and each run is compared past the bytes all its keys share.
void SortByWholeKeys(std::vector<SortEntry>& entries, const std::vector<TiedRun>& runs,
                     const UCollator* collator, const TLineComparison::TextOf& textOf) {
    std::vector<KeyStore> stores;
    const std::vector<KeyView> keys = WholeKeys(entries, LinesOf(runs), collator, textOf, stores);

    struct Tied {
        KeyView key; // past the bytes its run shares
        SortEntry entry;
    };
    std::vector<Tied> run;
    size_t at = 0;
    for (const TiedRun& tied : runs) {
        const size_t size = tied.last - tied.first;
        const size_t shared = SharedPrefix(&keys[at], &keys[at] + size);
        run.clear();
        for (size_t k = 0; k < size; ++k)
            run.push_back({keys[at + k].substr(shared), entries[tied.first + k]});
        SortInParallel(run.data(), run.data() + run.size(), [](const Tied& a, const Tied& b) {
            if (const int order = a.key.compare(b.key))
                return order < 0;
            return a.entry.index < b.entry.index;
        });
        for (size_t k = 0; k < size; ++k)
            entries[tied.first + k] = run[k].entry;
        at += size;
    }
}

// The ASCII characters a line may be read from: none that a contraction or
// context of the collator continues into, and no digit when digits compare as
// numbers. None at all when the collator's settings let one part of a line
// change how another part orders (French accents read from the end, variable
// characters shifted).
std::array<bool, 128> SafeStartsOf(const UCollator* collator) {
    std::array<bool, 128> safe{};
    UErrorCode status = U_ZERO_ERROR;
    if (ucol_getAttribute(collator, UCOL_FRENCH_COLLATION, &status) == UCOL_ON ||
        ucol_getAttribute(collator, UCOL_ALTERNATE_HANDLING, &status) == UCOL_SHIFTED ||
        U_FAILURE(status))
        return safe;
    const bool numeric = ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &status) == UCOL_ON;
    const icu::LocalUSetPointer owner(uset_openEmpty()); // closed on every way out
    USet* const contractions = owner.getAlias();
    ucol_getContractionsAndExpansions(collator, contractions, nullptr, true, &status);
    if (U_FAILURE(status))
        return safe;
    for (int c = 0x20; c < 0x7f; ++c)
        safe[size_t(c)] = !(numeric && c >= '0' && c <= '9');
    const int32_t strings = uset_getItemCount(contractions);
    std::vector<UChar> text(64);
    for (int32_t item = 0; item < strings; ++item) {
        UChar32 start = 0, end = 0;
        status = U_ZERO_ERROR;
        int32_t length = uset_getItem(contractions, item, &start, &end, text.data(),
                                      int32_t(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(size_t(length));
            status = U_ZERO_ERROR;
            length = uset_getItem(contractions, item, &start, &end, text.data(),
                                  int32_t(text.size()), &status);
        }
        for (int32_t k = 1; k < length && U_SUCCESS(status); ++k)
            if (text[size_t(k)] < 0x80)
                safe[text[size_t(k)]] = false; // a contraction goes on with it
    }
    return safe;
}

// SafeStartsOf the collator, found when first asked (listing a locale's
// contractions takes milliseconds) and kept for each locale.
class SafeStarts {
public:
    explicit SafeStarts(const UCollator* collator) : FCollator(collator) {}
    bool operator()(char c) {
        if (!FSafe)
            FSafe = &Lookup(FCollator);
        return static_cast<unsigned char>(c) < 0x80 && (*FSafe)[size_t(c)];
    }

private:
    static const std::array<bool, 128>& Lookup(const UCollator* collator) {
        static std::mutex guard;
        static std::map<std::string, std::array<bool, 128>> known;
        UErrorCode status = U_ZERO_ERROR;
        const char* locale = ucol_getLocaleByType(collator, ULOC_VALID_LOCALE, &status);
        const std::string name = U_SUCCESS(status) && locale ? locale : "";
        const std::lock_guard<std::mutex> lock(guard);
        auto found = known.find(name);
        if (found == known.end())
            found = known.emplace(name, SafeStartsOf(collator)).first;
        return found->second;
    }

    const UCollator* FCollator;
    const std::array<bool, 128>* FSafe = nullptr;
};

// Below this many shared bytes a run is ordered by whole keys at once.
constexpr size_t LeastSkip = 16;

// Where the lines of `run` may be read from instead of their skip: past the
// bytes they all share, backed off to a character that begins an ordering of
// its own (`safe`). Lines that share a text and part at a character where
// nothing reaches back across order as the rest of them do.
size_t SharedTextEnd(const std::vector<SortEntry>& entries, const TiedRun& run, SafeStarts& safe,
                     const TLineComparison::TextOf& textOf) {
    String scratch;
    const String head(SliceTexts::Tail(textOf(entries[run.first].index, scratch), run.skip));
    size_t shared = head.size();
    for (size_t p = run.first + 1; p < run.last && shared >= LeastSkip; ++p) {
        const std::string_view text = SliceTexts::Tail(textOf(entries[p].index, scratch), run.skip);
        const size_t limit = std::min(shared, text.size());
        shared = size_t(
            std::mismatch(head.begin(), head.begin() + std::ptrdiff_t(limit), text.begin()).first -
            head.begin());
    }
    if (shared < LeastSkip)
        return run.skip;
    // No line ends within the shared bytes, so the boundary is one of them.
    while (shared > 0 && !safe(head[shared - 1]))
        --shared;
    return shared > 0 ? run.skip + shared - 1 : run.skip;
}

// Puts every tied run in order. A run whose lines share a long text is ordered
// by the key prefixes of what follows it, and so on, level by level; any other
// run by whole keys. Either way each line's bytes are read a bounded number of
// times, so the cost grows with the texts' total size, never with the square of
// one.
void SortTiedRuns(std::vector<SortEntry>& entries, std::vector<TiedRun> runs,
                  const UCollator* collator, SafeStarts& safe,
                  const TLineComparison::TextOf& textOf) {
    while (!runs.empty()) {
        std::vector<TiedRun> skipped, whole;
        for (const TiedRun& run : runs) {
            const size_t skip = SharedTextEnd(entries, run, safe, textOf);
            if (skip >= run.skip + LeastSkip)
                skipped.push_back({run.first, run.last, skip});
            else
                whole.push_back(run);
        }
        if (!whole.empty())
            SortByWholeKeys(entries, whole, collator, textOf);
        runs.clear();
        if (skipped.empty())
            break;
        const std::vector<TiedLine> lines = LinesOf(skipped);
        MakePrefixes(
            entries, lines.size(), [&](size_t i) { return lines[i]; }, collator, textOf);
        for (const TiedRun& run : skipped) {
            SortInParallel(entries.data() + run.first, entries.data() + run.last, PrefixLess);
            AddTiedRuns(entries, run.first, run.last, run.skip, runs);
        }
    }
}

// How many runs in order the input may come in and still be merged rather
// than sorted: each level of merging costs a comparison a line, as the search
// for the runs does, where ordering by sort keys costs about five.
constexpr size_t MostRunsMerged = 8;

// A stretch [first, last) of the input whose lines are in order (each no
// greater than the next), or in strictly reverse order.
struct Run {
    size_t first, last;
    bool reversed;
};

// The runs the input starts with, found by comparing neighbours: up to
// MostRunsMerged of them, which end where the input or the search ends.
struct Runs {
    std::vector<Run> runs;
    size_t end = 0;
};

class LineOrder {
public:
    LineOrder(const UCollator* collator, const TLineComparison::TextOf& textOf)
        : FCollator(collator), FTextOf(textOf) {}
    bool Less(uint32_t a, uint32_t b) {
        return CompareTexts(FCollator, FTextOf(a, FScratch[0]), FTextOf(b, FScratch[1])) < 0;
    }

private:
    const UCollator* FCollator;
    const TLineComparison::TextOf& FTextOf;
    String FScratch[2];
};

// Each line against the one before it, in turn from the first: every line is
// read once.
class NeighbourOrder {
public:
    NeighbourOrder(const UCollator* collator, const TLineComparison::TextOf& textOf)
        : FCollator(collator), FTextOf(textOf) {}
    // Line `line` (1, 2, ... in turn) against line `line` - 1.
    int Compare(size_t line) {
        if (line == 1)
            FBefore = FTextOf(0, FScratch[0]);
        const std::string_view text = FTextOf(line, FScratch[line % 2]);
        const int order = CompareTexts(FCollator, FBefore, text);
        FBefore = text;
        return order;
    }

private:
    const UCollator* FCollator;
    const TLineComparison::TextOf& FTextOf;
    String FScratch[2];
    std::string_view FBefore;
};

Runs FindRuns(size_t count, NeighbourOrder& order) {
    Runs found;
    while (found.end < count && found.runs.size() < MostRunsMerged) {
        Run run{found.end, found.end + 1, false};
        if (run.last < count) {
            run.reversed = order.Compare(run.last) > 0;
            for (++run.last; run.last < count; ++run.last)
                if ((order.Compare(run.last) > 0) != run.reversed)
                    break;
        }
        found.runs.push_back(run);
        found.end = run.last;
    }
    return found;
}

// `a` and `b`, each in order, merged; of equal lines those of `a` come first.
// A short `b` is placed by searching `a`, which costs what `b` is long.
std::vector<uint32_t> Merged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                             LineOrder& order) {
    const auto less = [&](uint32_t x, uint32_t y) { return order.Less(x, y); };
    std::vector<uint32_t> merged;
    merged.reserve(a.size() + b.size());
    if (b.size() * 32 >= a.size()) {
        std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged), less);
        return merged;
    }
    auto from = a.begin();
    for (const uint32_t line : b) {
        const auto at = std::upper_bound(from, a.end(), line, less);
        merged.insert(merged.end(), from, at);
        merged.push_back(line);
        from = at;
    }
    merged.insert(merged.end(), from, a.end());
    return merged;
}

// The runs put in order one after another, merged pairwise.
std::vector<uint32_t> MergedRuns(const std::vector<Run>& runs, LineOrder& order) {
    std::vector<std::vector<uint32_t>> orders;
    for (const Run& run : runs) {
        std::vector<uint32_t> lines(run.last - run.first);
        std::iota(lines.begin(), lines.end(), uint32_t(run.first));
        if (run.reversed) // strictly so: no equal lines change places
            std::reverse(lines.begin(), lines.end());
        orders.push_back(std::move(lines));
    }
    while (orders.size() > 1) {
        std::vector<std::vector<uint32_t>> next;
        for (size_t k = 0; k + 1 < orders.size(); k += 2)
            next.push_back(Merged(orders[k], orders[k + 1], order));
        if (orders.size() % 2 != 0)
            next.push_back(std::move(orders.back()));
        orders = std::move(next);
    }
    return orders.empty() ? std::vector<uint32_t>() : std::move(orders.front());
}

// The indices 0..count-1 ordered by sort keys, whatever order they come in.
std::vector<uint32_t> KeySortedOrder(size_t count, const UCollator* collator,
                                     const TLineComparison::TextOf& textOf) {
    std::vector<SortEntry> entries(count);
    for (size_t i = 0; i < count; ++i)
        entries[i].index = static_cast<uint32_t>(i);
    MakePrefixes(
        entries, count,
        [](size_t i) {
            return TiedLine{i, 0};
        },
        collator, textOf);
    SortEntries(entries);

    std::vector<TiedRun> runs;
    AddTiedRuns(entries, 0, count, 0, runs);
    if (!runs.empty()) {
        SafeStarts safe(collator);
        SortTiedRuns(entries, std::move(runs), collator, safe, textOf);
    }

    std::vector<uint32_t> order;
    order.reserve(count);
    for (const SortEntry& entry : entries)
        order.push_back(entry.index);
    return order;
}

} // namespace

TLineComparison::TLineComparison() : FCollator(OpenCollator()) {}

TLineComparison::~TLineComparison() {
    ucol_close(FCollator);
}

int TLineComparison::Compare(std::string_view a, std::string_view b) const {
    return CompareTexts(FCollator, a, b);
}

uint64_t TLineComparison::KeyBytesMade() {
    return keyBytesMade.load();
}

// Input that comes in a few runs in order, or in reverse order (a list sorted
// and added to, two sorted files joined), is merged, at a comparison a line a
// level. When the runs found reach half-way, the rest is sorted by its keys
// and merged in; any other input is sorted by its keys.
std::vector<uint32_t> TLineComparison::SortedOrder(size_t count, const TextOf& textOf) const {
    NeighbourOrder neighbours(FCollator, textOf);
    const Runs found = FindRuns(count, neighbours);
    LineOrder order(FCollator, textOf);
    if (found.end == count)
        return MergedRuns(found.runs, order);
    if (found.end < count / 2)
        return KeySortedOrder(count, FCollator, textOf);
    const size_t offset = found.end;
    std::vector<uint32_t> rest =
        KeySortedOrder(count - offset, FCollator,
                       [&](size_t i, String& scratch) { return textOf(i + offset, scratch); });
    for (uint32_t& line : rest)
        line += uint32_t(offset);
    return Merged(MergedRuns(found.runs, order), rest, order);
}

std::vector<uint32_t> TLineComparison::SortedOrder(const TLines& lines) const {
    return SortedOrder(lines.size(), [&](size_t i, String&) { return lines[i]; });
}

} // namespace qv
