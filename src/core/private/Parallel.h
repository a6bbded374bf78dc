// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Work shared between the machine's cores, for the sort: tasks on threads of
// their own, and a sort of one array by two threads.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace qv {

// Below this many items, one core does all the work: starting threads would
// cost more than they save.
constexpr size_t SharedWork = 20000;

// The threads worth starting: one for each core, up to 8.
inline size_t Cores() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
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

} // namespace qv
