// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/Parallel.h"
#include <qvcombobox/LineList.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

// The first byte and the size of each line of a long list, so that a search
// as the user types rules most lines out without reading them: a line read
// after a sort lies anywhere in memory, and reading every line of ten million
// takes a second; even in file order, the places of ten million lines are
// 80 MB to read. They are made on threads of their own after a change of many
// lines, one slice of the list for each core, from a copy of the list (which
// shares its storage), and used once all are there; any change drops them,
// and the threads with them. Lists that hold the same lines (a combo box's
// entries and the list box that mirrors them) share one making of their
// heads. The threads take and free no memory: a thread's first allocation or
// release reserves an arena of its own, which the allocator then serves any
// thread from when memory runs out elsewhere, so a program near its limit
// would find memory it does not have. The window's thread takes their room
// but leaves it unwritten: filling 20 MB of heads at ten million lines held
// the window up for tens of milliseconds.
//
// For the user interface's thread only, but for the threads it starts.
class LineHeads {
public:
    // A line's head, two bytes: its first byte (0 for an empty line) and its
    // size, where MaxSize stands for that size and every larger one.
    struct Head {
        uint8_t first;
        uint8_t size;
    };
    static constexpr size_t MaxSize = 255;
    // Room for heads, taken unfilled: the threads that make them are the first
    // to write it (and to touch its pages), never the window's thread.
    using Heads = std::vector<Head, Unfilled<Head>>;
    static Head HeadOf(std::string_view line) {
        return {line.empty() ? uint8_t(0) : static_cast<uint8_t>(line[0]),
                static_cast<uint8_t>(std::min(line.size(), MaxSize))};
    }

    LineHeads();
    ~LineHeads();
    LineHeads(const LineHeads&) = delete;
    LineHeads& operator=(const LineHeads&) = delete;

    // Drops the heads and starts making those of `lines`, or shares those
    // of another list that holds the same lines. `lines` stays, unchanged,
    // until the next Renew or Drop: a change of it drops the heads first.
    void Renew(const LineList& lines);
    // Drops the heads, made or in the making.
    void Drop();
    // Drops the heads of every list: long work (ResponsiveWork) is better
    // served by the memory they hold (two bytes a line), and no search runs while
    // it does. A list's next change or search makes them again.
    static void DropAll();
    // Whether heads are there or being made.
    bool Held() const { return FMaking != nullptr; }
    // The heads of the lines last renewed, or null until all are made.
    const Heads* Ready() const;
    // The heads, once those in the making are made (null when none are).
    const Heads* Wait() const;
    // Whether every head is made, as Ready would tell, changing nothing.
    bool Made() const;
    // Before a change of the lines in place: once the heads are made, the
    // threads' copy of the lines goes, so that the change copies nothing.
    void Settle() const { Ready(); }

private:
    class Making;

    std::shared_ptr<Making> FMaking;
    const LineList* FLines = nullptr; // whose heads FMaking makes
};

} // namespace qv
