// SPDX-License-Identifier: MIT
#include "private/KeySort.h"

#include "private/Parallel.h"

#include <unicode/uiter.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {

namespace {

std::atomic<uint64_t> keyBytesMade{0};
// The key bytes this thread has made since it last added them to
// keyBytesMade: a count that every core added to at each key would cost more
// than the key, its cache line going from core to core.
thread_local uint64_t keyBytesUncounted = 0;

void CountKeyBytes() {
    keyBytesMade.fetch_add(std::exchange(keyBytesUncounted, 0), std::memory_order_relaxed);
}

// The sort key of a UTF-8 text, made piece by piece: only as much of it as a
// comparison needs is ever made. ICU makes each part again from the start of
// the text up to where the part ends, so parts must grow: a long key read in
// parts of one size would cost the square of its length.
class SortKeyReader {
public:
    SortKeyReader(const Collator& collator, std::string_view text) : FCollator(collator.Handle()) {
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
        keyBytesUncounted += uint64_t(n);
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

std::string_view Tail(std::string_view text, size_t skip) {
    return text.substr(std::min(skip, text.size()));
}

// The texts of a slice, read in order, each told apart from a repeat of the one
// before it; the one before stays readable in a second scratch.
class SliceTexts {
public:
    explicit SliceTexts(const LineTextOf& textOf) : FTextOf(textOf) {}
    // The text of line `index` from byte `skip` on; sets `repeated` when it
    // equals the one read before.
    std::string_view Read(size_t index, size_t skip, bool& repeated) {
        const std::string_view text = Tail(FTextOf(index, FScratch[FReads % 2]), skip);
        repeated = FReads++ > 0 && text == FPrevious;
        FPrevious = text;
        return text;
    }

private:
    const LineTextOf& FTextOf;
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
struct PrefixTie {
    size_t first, last, skip;
};

// An entry of a tie run, and the byte its run's lines are read from.
struct LineOfTie {
    size_t position, skip;
};

std::vector<LineOfTie> LinesOf(const std::vector<PrefixTie>& runs) {
    std::vector<LineOfTie> lines;
    for (const PrefixTie& run : runs)
        for (size_t p = run.first; p < run.last; ++p)
            lines.push_back({p, run.skip});
    return lines;
}

// The runs of equal key prefixes in [first, last) whose keys go on.
void AddPrefixTies(const std::vector<SortEntry>& entries, size_t first, size_t last, size_t skip,
                   std::vector<PrefixTie>& runs) {
    for (size_t begin = first, end; begin < last; begin = end) {
        end = begin + 1;
        while (end < last && SamePrefix(entries[begin], entries[end]))
            ++end;
        if (end - begin > 1 && !entries[begin].Complete())
            runs.push_back({begin, end, skip});
    }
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

// Below this many shared bytes a run is ordered by whole keys at once.
constexpr size_t LeastSkip = 16;

// A run of at most this many lines is ordered by comparing its lines, which
// reads each pair only as far as they differ: fewer comparisons than a whole
// key costs to make.
constexpr size_t MostCompared = 24;

// The first two bytes of a key, as a number that orders as they do: lines in
// the order of their heads are in the order of their keys as far as the heads
// tell.
using KeyHead = uint16_t;
constexpr size_t KeyHeads = size_t{1} << 16;

// Which group each line is in, by its key's head, and how many lines of each
// group each slice of the lines holds.
struct LineGroups {
    std::vector<uint8_t> groupOf;              // of each line
    std::vector<std::vector<uint32_t>> counts; // [slice][group]
    size_t groups = 0, mostLines = 0;
};

// One sort of `count` lines by their keys: the entries being put in order, and
// what every step reads them with.
class KeySort {
public:
    KeySort(const Collator& collator, const LineTextOf& textOf, size_t groupLines)
        : FCollator(collator), FTextOf(textOf), FGroupLines(groupLines) {}

    std::vector<uint32_t> Order(size_t count) {
        const LineGroups groups = count > FGroupLines ? Groups(count) : LineGroups();
        std::vector<uint32_t> order(count);
        if (groups.groups <= 1) { // all lines at once
            ReserveReturnable(FEntries, count);
            FEntries.resize(count);
            for (size_t i = 0; i < count; ++i)
                FEntries[i].index = static_cast<uint32_t>(i);
            MakePrefixes(count, [](size_t i) { return LineOfTie{i, 0}; });
            SortInto(order, 0);
            return order;
        }
        // Each group is made of its lines read in the order they come in, as
        // the file holds them, so that reading them costs what a whole sort's
        // reading does. The entries have room for the largest group at once:
        // grown from group to group, they would hold two buffers as they grow.
        ReserveReturnable(FEntries, groups.mostLines);
        size_t at = 0;
        for (size_t group = 0; group < groups.groups; ++group) {
            std::vector<size_t> starts; // each slice's first entry of the group
            for (const std::vector<uint32_t>& counted : groups.counts) {
                starts.push_back(at);
                at += counted[group];
            }
            FEntries.resize(at - starts.front());
            InSlices(count, [&](size_t begin, size_t end, size_t slice, const Collator& collator) {
                size_t next = starts[slice] - starts.front();
                MakeSlicePrefixes(collator, begin, end, [&](size_t i) -> std::optional<LineOfTie> {
                    if (groups.groupOf[i] != group)
                        return std::nullopt;
                    FEntries[next].index = uint32_t(i);
                    return LineOfTie{next++, 0};
                });
            });
            SortInto(order, starts.front());
        }
        return order;
    }

private:
    // Puts the entries in order and writes their indices into `order` from
    // `at` on.
    void SortInto(std::vector<uint32_t>& order, size_t at) {
        SortEntries(FEntries);
        std::vector<PrefixTie> runs;
        AddPrefixTies(FEntries, 0, FEntries.size(), 0, runs);
        SortPrefixTies(std::move(runs));
        for (size_t k = 0; k < FEntries.size(); ++k)
            order[at + k] = FEntries[k].index;
    }

    // The lines 0..count-1 parted into groups of consecutive key heads, each of
    // at most FGroupLines lines as far as the heads part them; on every core.
    // Lines that all fall in one group are told no group.
    LineGroups Groups(size_t count) const {
        const size_t slices = Slices(count);
        std::vector<KeyHead> heads;
        ReserveReturnable(heads, count);
        heads.resize(count);
        std::vector<std::vector<uint32_t>> headCounts(slices, std::vector<uint32_t>(KeyHeads));
        InSlices(count, [&](size_t begin, size_t end, size_t slice, const Collator& collator) {
            SliceTexts texts(FTextOf);
            for (size_t i = begin; i < end; ++i) {
                bool repeated = false;
                const std::string_view text = texts.Read(i, 0, repeated);
                if (repeated) {
                    heads[i] = heads[i - 1];
                } else {
                    uint8_t head[sizeof(KeyHead)] = {};
                    SortKeyReader(collator, text).Next(head, sizeof head);
                    heads[i] = BigEndian<KeyHead>(head);
                }
                ++headCounts[slice][heads[i]];
            }
        });
        // Any two groups in a row hold more than `most` lines, so there are
        // fewer than 2 * count / most + 1 of them: each has a byte's number.
        const size_t most = std::max(FGroupLines, count / 127 + 1);
        std::vector<uint8_t> groupOfHead(KeyHeads);
        LineGroups groups;
        groups.counts.assign(slices, {});
        size_t inGroup = 0;
        for (size_t head = 0; head < KeyHeads; ++head) {
            size_t lines = 0;
            for (const std::vector<uint32_t>& counted : headCounts)
                lines += counted[head];
            if (lines == 0)
                continue;
            if (groups.groups == 0 || inGroup + lines > most) {
                groups.mostLines = std::max(groups.mostLines, inGroup);
                ++groups.groups;
                inGroup = 0;
                for (std::vector<uint32_t>& counted : groups.counts)
                    counted.push_back(0);
            }
            inGroup += lines;
            groupOfHead[head] = uint8_t(groups.groups - 1);
            for (size_t slice = 0; slice < slices; ++slice)
                groups.counts[slice].back() += headCounts[slice][head];
        }
        groups.mostLines = std::max(groups.mostLines, inGroup);
        if (groups.groups == 1)
            return groups;
        headCounts = {};
        ReserveReturnable(groups.groupOf, count);
        groups.groupOf.resize(count);
        InSlices(count, [&](size_t begin, size_t end, size_t, const Collator&) {
            for (size_t i = begin; i < end; ++i)
                groups.groupOf[i] = groupOfHead[heads[i]];
        });
        return groups;
    }

    static size_t Slices(size_t count) { return count < SharedWork ? 1 : Cores(); }

    // Runs `work(begin, end, slice, collator)` over 0..count in slices, one
    // thread per core when there is enough to share; each slice has a collator
    // of its own.
    template <class Work> void InSlices(size_t count, const Work& work) const {
        const size_t slices = Slices(count);
        InParallel(slices, [&](size_t s) {
            const size_t begin = count * s / slices, end = count * (s + 1) / slices;
            if (s == 0) { // the calling thread's slice shares no collator
                work(begin, end, s, FCollator);
            } else {
                const Collator copy = FCollator.Copy();
                work(begin, end, s, copy);
            }
            CountKeyBytes();
        });
    }

    // Makes the key prefixes of `count` lines, each from its skip on, on every
    // core: lineAt(i) tells where the i-th is among the entries, whose indices
    // are set.
    template <class LineAt> void MakePrefixes(size_t count, const LineAt& lineAt) {
        InSlices(count, [&](size_t begin, size_t end, size_t, const Collator& collator) {
            MakeSlicePrefixes(collator, begin, end,
                              [&](size_t i) -> std::optional<LineOfTie> { return lineAt(i); });
        });
    }

    // The key prefixes of the lines that lineAt(i) places among the entries,
    // for i from begin to end (a line it leaves out is nullopt).
    template <class LineAt>
    void MakeSlicePrefixes(const Collator& collator, size_t begin, size_t end,
                           const LineAt& lineAt) {
        SliceTexts texts(FTextOf);
        const SortEntry* before = nullptr;
        for (size_t i = begin; i < end; ++i) {
            const std::optional<LineOfTie> line = lineAt(i);
            if (!line)
                continue;
            SortEntry& entry = FEntries[line->position];
            bool repeated = false;
            const std::string_view text = texts.Read(entry.index, line->skip, repeated);
            if (repeated) { // the same key
                entry = {before->high, before->low, entry.index};
            } else {
                uint8_t prefix[PrefixBytes] = {};
                SortKeyReader(collator, text).Next(prefix, PrefixBytes);
                entry = {BigEndian<uint64_t>(prefix), BigEndian<uint32_t>(prefix + 8), entry.index};
            }
            before = &entry;
        }
    }

    // The whole sort keys of `lines`, made on every core; a text equal to the
    // one before it shares its key. The views point into `stores`, one for each
    // slice.
    std::vector<KeyView> WholeKeys(const std::vector<LineOfTie>& lines,
                                   std::vector<KeyStore>& stores) const {
        const size_t count = lines.size();
        std::vector<KeyView> keys(count);
        stores.resize(Cores());
        InSlices(count, [&](size_t begin, size_t end, size_t slice, const Collator& collator) {
            KeyStore& store = stores[slice];
            SliceTexts texts(FTextOf);
            std::vector<uint8_t> key;
            for (size_t i = begin; i < end; ++i) {
                bool repeated = false;
                const std::string_view text =
                    texts.Read(FEntries[lines[i].position].index, lines[i].skip, repeated);
                if (repeated) {
                    keys[i] = keys[i - 1];
                    continue;
                }
                const size_t size = SortKeyReader(collator, text)
                                        .MakeRest(key, SortKeyReader::WholeKeyPart(text.size()));
                keys[i] = store.Add(key.data(), size);
            }
        });
        return keys;
    }

    // Puts the entries of each run, a few lines each, in order by comparing
    // their lines (from the run's skip on), the runs shared out between the
    // cores.
    void SortByComparing(const std::vector<PrefixTie>& runs) {
        InSlices(runs.size(), [&](size_t begin, size_t end, size_t, const Collator& collator) {
            std::vector<String> scratch(MostCompared);
            std::vector<std::pair<std::string_view, SortEntry>> lines;
            for (size_t r = begin; r < end; ++r) {
                const PrefixTie& run = runs[r];
                lines.clear();
                for (size_t p = run.first; p < run.last; ++p) {
                    const SortEntry& entry = FEntries[p];
                    lines.emplace_back(Tail(FTextOf(entry.index, scratch[p - run.first]), run.skip),
                                       entry);
                }
                std::sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
                    if (const int order = collator.Compare(a.first, b.first))
                        return order < 0;
                    return a.second.index < b.second.index;
                });
                for (size_t k = 0; k < lines.size(); ++k)
                    FEntries[run.first + k] = lines[k].second;
            }
        });
    }

    // Puts the entries of each run in order by the whole keys of their lines
    // (from the run's skip on). The keys are made for all runs at once, on every
    // core, and each run is compared past the bytes all its keys share.
    void SortByWholeKeys(const std::vector<PrefixTie>& runs) {
        std::vector<KeyStore> stores;
        const std::vector<KeyView> keys = WholeKeys(LinesOf(runs), stores);

        struct Tied {
            KeyView key; // past the bytes its run shares
            SortEntry entry;
        };
        std::vector<Tied> run;
        size_t at = 0;
        for (const PrefixTie& tied : runs) {
            const size_t size = tied.last - tied.first;
            const size_t shared = SharedPrefix(&keys[at], &keys[at] + size);
            run.clear();
            for (size_t k = 0; k < size; ++k)
                run.push_back({keys[at + k].substr(shared), FEntries[tied.first + k]});
            SortInParallel(run.data(), run.data() + run.size(), [](const Tied& a, const Tied& b) {
                if (const int order = a.key.compare(b.key))
                    return order < 0;
                return a.entry.index < b.entry.index;
            });
            for (size_t k = 0; k < size; ++k)
                FEntries[tied.first + k] = run[k].entry;
            at += size;
        }
    }

    bool SafeStart(char c) {
        if (!FSafeStarts)
            FSafeStarts = &FCollator.SafeStarts();
        return static_cast<unsigned char>(c) < 0x80 && (*FSafeStarts)[size_t(c)];
    }

    // Where the lines of `run` may be read from instead of their skip: past the
    // bytes they all share, backed off to a character that begins an ordering
    // of its own (SafeStart). Lines that share a text and part at a character
    // where nothing reaches back across order as the rest of them do.
    size_t SharedTextEnd(const PrefixTie& run) {
        String scratch;
        const String head(Tail(FTextOf(FEntries[run.first].index, scratch), run.skip));
        size_t shared = head.size();
        for (size_t p = run.first + 1; p < run.last && shared >= LeastSkip; ++p) {
            const std::string_view text = Tail(FTextOf(FEntries[p].index, scratch), run.skip);
            const size_t limit = std::min(shared, text.size());
            shared = size_t(
                std::mismatch(head.begin(), head.begin() + std::ptrdiff_t(limit), text.begin())
                    .first -
                head.begin());
        }
        if (shared < LeastSkip)
            return run.skip;
        // No line ends within the shared bytes, so the boundary is one of them.
        while (shared > 0 && !SafeStart(head[shared - 1]))
            --shared;
        return shared > 0 ? run.skip + shared - 1 : run.skip;
    }

    // Puts every tie run in order. A run whose lines share a long text is
    // ordered by the key prefixes of what follows it, and so on, level by level;
    // any other run by comparing its lines when it is short, else by whole keys. Either way each
    // line's bytes are read a bounded number of times, so the cost grows with the texts' total
    // size, never with the square of one.
    void SortPrefixTies(std::vector<PrefixTie> runs) {
        while (!runs.empty()) {
            std::vector<PrefixTie> skipped, whole;
            for (const PrefixTie& run : runs) {
                const size_t skip = SharedTextEnd(run);
                if (skip >= run.skip + LeastSkip)
                    skipped.push_back({run.first, run.last, skip});
                else
                    whole.push_back(run);
            }
            std::vector<PrefixTie> few;
            std::erase_if(whole, [&](const PrefixTie& run) {
                const bool small = run.last - run.first <= MostCompared;
                if (small)
                    few.push_back(run);
                return small;
            });
            if (!few.empty())
                SortByComparing(few);
            if (!whole.empty())
                SortByWholeKeys(whole);
            runs.clear();
            if (skipped.empty())
                break;
            const std::vector<LineOfTie> lines = LinesOf(skipped);
            MakePrefixes(lines.size(), [&](size_t i) { return lines[i]; });
            for (const PrefixTie& run : skipped) {
                SortInParallel(FEntries.data() + run.first, FEntries.data() + run.last, PrefixLess);
                AddPrefixTies(FEntries, run.first, run.last, run.skip, runs);
            }
        }
    }

    const Collator& FCollator;
    const LineTextOf& FTextOf;
    const size_t FGroupLines;
    std::vector<SortEntry> FEntries;
    const std::array<bool, 128>* FSafeStarts = nullptr; // found when first needed
};

} // namespace

std::vector<uint32_t> KeySortedOrder(const Collator& collator, size_t count,
                                     const LineTextOf& textOf, size_t groupLines) {
    return KeySort(collator, textOf, groupLines).Order(count);
}

uint64_t SortKeyBytesMade() {
    return keyBytesMade.load();
}

} // namespace qv
