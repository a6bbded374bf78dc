// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Work shared between the machine's cores, for the sort: tasks on threads of
// their own, and a sort of one array by all of them.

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

// The threads worth starting: one for each core, up to 8. Asked of the system
// once (it reads a file for it), since a sort asks at every step.
inline size_t Cores() {
    static const size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return cores;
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

// Sorts [first, last) by `less` on up to `parts` cores: parted at the median
// in place, the halves are sorted at once, each parted again while cores are
// left, with no buffer for a merge after them. `less` must order no two
// elements alike, so the result is the one order there is.
template <class T, class Less>
void SortInParallel(T* first, T* last, const Less& less, size_t parts = Cores()) {
    const size_t count = size_t(last - first);
    if (count < SharedWork || parts < 2) {
        std::sort(first, last, less);
        return;
    }
    T* const middle = first + count / 2;
    std::nth_element(first, middle, last, less);
    InParallel(2, [&](size_t half) {
        if (half == 0)
            SortInParallel(first, middle, less, parts / 2);
        else
            SortInParallel(middle, last, less, parts - parts / 2);
    });
}

} // namespace qv
