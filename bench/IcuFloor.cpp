// SPDX-License-Identifier: MIT
// The floor of a sort by the user's collation: FILE's lines (each a record's
// paired line) given their whole ICU sort keys on every core, at secondary
// strength in the locale of LC_ALL, and ordered by memcmp of the keys on every
// core (a sort of each core's share, then merges), ties by their place. Prints
// "<milliseconds> <peak MiB>" for the keys and the order alone, after the file
// has been read and split.
//
//   qv_icu_floor FILE

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

// Cuts the encoding and modifier off the name: "de_DE.UTF-8" and "de_DE@euro" both give "de_DE".
// An unset variable, "C", "C.UTF-8" and "POSIX" all give an empty name.
std::string LocaleOfEnvironment() {
    const char* all = std::getenv("LC_ALL");
    std::string name = all ? all : "";
    name = name.substr(0, name.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string() : name;
}

// The views point into text, which must outlive them unchanged. A final line end adds no empty
// line, but empty lines inside are kept: "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> LinesOf(const std::string& text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t stop = end;
        // The first test keeps an empty line from looking at the byte before its own start, which
        // at the head of the text doesn't exist.
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text.data() + start, stop - start);
        start = end + 1;
    }
    return lines;
}

// There is one offset more than there are keys, the first being 0, so the last key has an end too.
// Keys of 5 and 7 bytes give offsets 0, 5, 12.
struct Keys {
    std::vector<uint8_t> bytes;
    std::vector<size_t> offsets; // key k is bytes[offsets[k], offsets[k + 1])
};

// The whole keys of lines [begin, end), with a collator of this thread's own.
Keys MakeKeys(const UCollator* shared, const std::vector<std::string_view>& lines, size_t begin,
              size_t end) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_clone(shared, &status);
    Keys keys;
    keys.offsets.push_back(0);
    std::vector<UChar> text;
    for (size_t i = begin; i < end; ++i) {
        int32_t length = 0;
        // ICU calls do nothing when handed a failed status, so an error left from one line would
        // spoil the conversion of the lines after it.
        status = U_ZERO_ERROR;
        // Well-formed UTF-8 never needs more UTF-16 units than it has bytes, and the extra one
        // holds the terminator. Reusing the vector saves an allocation for most lines.
        text.resize(lines[i].size() + 1);
        u_strFromUTF8Lenient(text.data(), int32_t(text.size()), &length, lines[i].data(),
                             int32_t(lines[i].size()), &status);
        const size_t at = keys.bytes.size();
        // A first guess at the key's room: 10 units get 56 bytes. When that is too little,
        // ucol_getSortKey still returns the size it needs, and the key is made again in a buffer
        // of that size.
        keys.bytes.resize(at + size_t(length) * 4 + 16);
        int32_t size = ucol_getSortKey(collator, text.data(), length, keys.bytes.data() + at,
                                       int32_t(keys.bytes.size() - at));
        if (size_t(size) > keys.bytes.size() - at) {
            keys.bytes.resize(at + size_t(size));
            size = ucol_getSortKey(collator, text.data(), length, keys.bytes.data() + at, size);
        }
        // Gives back the unused part of the guess, so that the next key starts right behind this
        // one.
        keys.bytes.resize(at + size_t(size));
        keys.offsets.push_back(keys.bytes.size());
    }
    ucol_close(collator);
    return keys;
}

double PeakMiB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. It is the highest value of the process's whole life, so it
    // never falls.
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_icu_floor FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string_view> lines = LinesOf(text);
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(LocaleOfEnvironment().c_str(), &status);
    // Secondary strength tells accents apart but not case, so "resume" and "Resume" get equal keys
    // and fall back on their place in the file. It is set before the threads clone the collator,
    // so the clones carry it.
    ucol_setStrength(collator, UCOL_SECONDARY);

    const auto start = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown, and the divisions by cores need
    // at least 1.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency()), n = lines.size();
    // Both vectors get their full size before a thread starts. Each thread then writes only its
    // own slot, which needs no lock.
    std::vector<Keys> keys(cores);
    std::vector<std::vector<uint32_t>> orders(cores);
    std::vector<std::thread> threads;
    for (size_t c = 0; c < cores; ++c)
        threads.emplace_back([&, c] {
            // The shares meet without gap or overlap: 10 lines on 4 cores give 0-2, 2-5, 5-7 and
            // 7-10, each end excluded. With fewer lines than cores some shares are empty.
            const size_t begin = n * c / cores, end = n * (c + 1) / cores;
            keys[c] = MakeKeys(collator, lines, begin, end);
            std::vector<uint32_t>& order = orders[c];
            for (size_t i = begin; i < end; ++i)
                order.push_back(uint32_t(i));
            const Keys& own = keys[c];
            std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                // The order holds line numbers of the whole file, while a share's keys count from
                // 0.
                const size_t ka = a - begin, kb = b - begin;
                const std::basic_string_view<uint8_t> x(own.bytes.data() + own.offsets[ka],
                                                        own.offsets[ka + 1] - own.offsets[ka]),
                    y(own.bytes.data() + own.offsets[kb], own.offsets[kb + 1] - own.offsets[kb]);
                const int c2 = x.compare(y);
                // Comparing line numbers on a tie leaves no two lines equal, so std::sort, which
                // isn't stable, still has only one possible result.
                return c2 != 0 ? c2 < 0 : a < b;
            });
        });
    for (std::thread& thread : threads)
        thread.join();
    // Each core's share in order; merged pairwise, each merge on a core of its own.
    auto keyOf = [&](uint32_t line) {
        const size_t c = std::min(cores - 1, size_t(line) * cores / std::max<size_t>(n, 1));
        size_t owner = c;
        while (line < n * owner / cores)
            --owner;
        while (line >= n * (owner + 1) / cores)
            ++owner;
        const Keys& k = keys[owner];
        const size_t i = line - n * owner / cores;
        return std::basic_string_view<uint8_t>(k.bytes.data() + k.offsets[i],
                                               k.offsets[i + 1] - k.offsets[i]);
    };
    // Has to order lines exactly as the threads' sorts did, because std::merge requires both
    // inputs sorted by the comparison it is given.
    auto less = [&](uint32_t a, uint32_t b) {
        const int c = keyOf(a).compare(keyOf(b));
        return c != 0 ? c < 0 : a < b;
    };
    // Each round halves the number of lists, rounding up: 5 become 3, then 2, then 1.
    while (orders.size() > 1) {
        std::vector<std::vector<uint32_t>> next(orders.size() / 2 + orders.size() % 2);
        std::vector<std::thread> merges;
        for (size_t k = 0; k + 1 < orders.size(); k += 2)
            merges.emplace_back([&, k] {
                next[k / 2].reserve(orders[k].size() + orders[k + 1].size());
                std::merge(orders[k].begin(), orders[k].end(), orders[k + 1].begin(),
                           orders[k + 1].end(), std::back_inserter(next[k / 2]), less);
            });
        // With an odd count the last list has no partner and moves on unmerged. No running merge
        // touches it: of 5 lists they read 0 to 3, and list 4 goes to next[2].
        if (orders.size() % 2 != 0)
            next.back() = std::move(orders.back());
        for (std::thread& merge : merges)
            merge.join();
        // Only after the joins, since the merge threads read orders and write next by reference.
        orders = std::move(next);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ucol_close(collator);
    if (orders.empty() || orders[0].size() != n)
        return 1;
    std::printf("%.2f %.1f\n", ms, PeakMiB());
    return 0;
}
