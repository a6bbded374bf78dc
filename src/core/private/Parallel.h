// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Work shared between the machine's cores, for the sort: tasks on threads of
// their own, a sort of one array by all of them, and room for the sort's
// buffers that goes back to the system when they are freed or is left
// unfilled until written.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace qv {

// Below this many items, one core does all the work: starting threads would
// cost more than they save.
constexpr size_t SharedWork = 20000;

// The threads worth starting: one for each core, up to 8. Asked of the system
// once (it reads a file for it), since a sort asks at every step.
inline size_t Cores() {
    static const size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return cores;
}

// Room for `count` items in `items`, in memory that goes back to the system
// when it is freed. The C library gives an allocation past 32 MiB a mapping of
// its own, and frees it so; a smaller one that a sort's thread frees stays in
// the arena of that thread, at its top, which malloc_trim leaves alone. Room
// reserved past what is used costs address space only: untouched pages are
// never taken. A sort's smaller buffers are left as they are.
template <class T, class Allocator>
void ReserveReturnable(std::vector<T, Allocator>& items, size_t count) {
    constexpr size_t Mapped = (size_t{32} << 20) + 4096, Small = size_t{1} << 20;
    items.reserve(count * sizeof(T) < Small ? count : std::max(count, Mapped / sizeof(T)));
}

// An allocator whose room is left unfilled where items are made with no value:
// for a buffer that is written whole before it is read, where filling it
// first would be one more pass over its memory.
template <class T> struct Unfilled : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U> struct rebind { using other = Unfilled<U>; };
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
};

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

// Sorts [first, last) by `less` on up to `parts` cores, with no buffer: parted
// at the median in place, the halves are sorted at once, each parted again
// while cores are left. The partings before the halves split are one core's.
template <class T, class Less>
void SortInPlaceInParallel(T* first, T* last, const Less& less, size_t parts) {
    const size_t count = size_t(last - first);
    if (count < SharedWork || parts < 2) {
        std::sort(first, last, less);
        return;
    }
    T* const middle = first + count / 2;
    std::nth_element(first, middle, last, less);
    InParallel(2, [&](size_t half) {
        if (half == 0)
            SortInPlaceInParallel(first, middle, less, parts / 2);
        else
            SortInPlaceInParallel(middle, last, less, parts - parts / 2);
    });
}

// How many of the first `k` elements of the merge of the sorted a[0, na) and
// b[0, nb) come from a (the rest from b), for an order that holds no two
// elements alike.
template <class T, class Less>
size_t TakenFromFirst(const T* a, size_t na, const T* b, size_t nb, size_t k, const Less& less) {
    size_t low = k > nb ? k - nb : 0, high = std::min(k, na);
    while (low < high) {
        const size_t i = low + (high - low) / 2; // i from a, k - i from b
        if (less(b[k - i - 1], a[i]))
            high = i;
        else
            low = i + 1;
    }
    return low;
}

// Elements `from` to `to` of the merge of the sorted a[0, na) and b[0, nb),
// into out[from, to): one core's share of a merge.
template <class T, class Less>
void MergePart(const T* a, size_t na, const T* b, size_t nb, T* out, size_t from, size_t to,
               const Less& less) {
    const size_t aFrom = TakenFromFirst(a, na, b, nb, from, less);
    const size_t aTo = TakenFromFirst(a, na, b, nb, to, less);
    std::merge(a + aFrom, a + aTo, b + (from - aFrom), b + (to - aTo), out + from, less);
}

// Sorts [first, last) by `less` on up to `parts` cores. Each core sorts a
// slice, and the slices are merged in pairs, round by round, between the
// array and a buffer of its size; every core makes an equal share of each
// round's output, wherever in it the merges meet, so no step is one core's
// alone. Without the memory for the buffer, the sort is made in place
// (SortInPlaceInParallel). `less` must order no two elements alike, so the
// result is the one order there is, and raise nothing: a merge writes over
// the array.
template <class T, class Less>
void SortInParallel(T* first, T* last, const Less& less, size_t parts = Cores()) {
    const size_t count = size_t(last - first);
    if (count < SharedWork || parts < 2) {
        std::sort(first, last, less);
        return;
    }
    std::vector<T, Unfilled<T>> buffer; // every round writes it whole
    try {
        ReserveReturnable(buffer, count);
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        SortInPlaceInParallel(first, last, less, parts);
        return;
    }
    std::vector<size_t> bounds(parts + 1); // where each slice starts
    for (size_t s = 0; s <= parts; ++s)
        bounds[s] = count * s / parts;
    InParallel(parts, [&](size_t s) { std::sort(first + bounds[s], first + bounds[s + 1], less); });
    T* from = first;
    T* to = buffer.data();
    for (size_t width = 1; width < parts; width *= 2, std::swap(from, to)) {
        InParallel(parts, [&](size_t t) {
            const size_t begin = bounds[t], end = bounds[t + 1];
            for (size_t low = 0; low < parts; low += 2 * width) {
                const size_t middle = std::min(low + width, parts);
                const size_t high = std::min(low + 2 * width, parts);
                const size_t start = bounds[low], split = bounds[middle], stop = bounds[high];
                if (std::max(begin, start) < std::min(end, stop))
                    MergePart(from + start, split - start, from + split, stop - split, to + start,
                              std::max(begin, start) - start, std::min(end, stop) - start, less);
            }
        });
    }
    if (from != first)
        InParallel(parts, [&](size_t t) {
            std::copy(from + bounds[t], from + bounds[t + 1], first + bounds[t]);
        });
}

} // namespace qv
