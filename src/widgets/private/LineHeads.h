// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include <qvcombobox/LineList.h>

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <vector>

namespace qv {

// The first byte of each line of a long list, so that a search as the user
// types rules most lines out without reading them: a line read after a sort
// lies anywhere in memory, and reading every line of ten million takes a
// second. They are made on a thread of their own after a change of many
// lines, from a copy of the list (which shares its storage), and used once
// all are there; any change drops them, and the thread with them. The thread
// takes and frees no memory: a thread's first allocation or release reserves
// an arena of its own, which the allocator then serves any thread from when
// memory runs out elsewhere, so a program near its limit would find memory
// it does not have.
class LineHeads {
public:
    // A line's head: its first byte, 0 for an empty line.
    static uint8_t HeadOf(std::string_view line) {
        return line.empty() ? 0 : static_cast<uint8_t>(line[0]);
    }

    LineHeads();
    ~LineHeads();
    LineHeads(const LineHeads&) = delete;
    LineHeads& operator=(const LineHeads&) = delete;

    // Drops the heads and starts making those of `lines`.
    void Renew(const LineList& lines);
    // Drops the heads, made or in the making.
    void Drop();
    // Drops the heads of every list: long work (ResponsiveWork) is better
    // served by the memory they hold (a byte a line), and no search runs while
    // it does. A list's next change or search makes them again.
    static void DropAll();
    // Whether heads are there or being made.
    bool Held() const { return FRunning; }
    // The heads of the lines last renewed, or null until all are made.
    const std::vector<uint8_t>* Ready() const {
        return FDone.load(std::memory_order_acquire) ? &FHeads : nullptr;
    }

private:
    static void* Run(void* heads);
    void Make();

    LineList FLines; // the thread's copy, until it is done
    std::vector<uint8_t> FHeads;
    std::atomic<bool> FDone{false}, FAbandoned{false};
    pthread_t FThread{};
    bool FRunning = false; // FThread is there to be joined
};

} // namespace qv
