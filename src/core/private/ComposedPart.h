// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// A save's bytes made on every core: the records are parted, each core makes
// the bytes of a part at a time into a buffer of its own (ComposedPart), and
// the thread that saves hands the parts to the file in order as they are
// ready. A record's bytes lie wherever its lists put them (after a sort, in no
// order), so making them is a read from a scattered place a record; made on
// every core at once, those reads overlap, and the file is written at the
// speed of the disk.

#include "private/FileIO.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace qv {

// The bytes of a part, as FileWriter takes them (Write, or Room then Advance):
// small pieces are copied into the part's own buffer while it has room, and
// larger ones (a run of records that lie in place one after another) are held
// where they lie, to be written from there. What is held must stay as it is
// until the part is handed to the file.
class ComposedPart {
public:
    ComposedPart();

    void Write(std::string_view bytes);
    // `size` bytes of the buffer to fill, then Advance(size); null when the
    // buffer has not that much room left (Write the bytes instead).
    char* Room(size_t size) { return size <= Capacity - FUsed ? FBuffer.get() + FUsed : nullptr; }
    void Advance(size_t size);

    // Writes the part, in order, to `file`.
    void HandTo(FileWriter& file) const;
    // Empties it for the next part.
    void Clear();

    // What a part of this many bytes or so fills: the size to part the
    // records by.
    static constexpr size_t Filled = size_t{256} << 10;

private:
    // Copied up to this size, held above it.
    static constexpr size_t Copied = 4096, Capacity = size_t{1} << 20;

    void Piece(const char* data, size_t size);

    std::unique_ptr<char[]> FBuffer;
    size_t FUsed = 0;
    std::vector<std::string_view> FPieces;
};

// Makes items [0, count) in parts of `perPart` items, part k of items
// [k * perPart, ...), each by compose(first, last, part) on one of the cores,
// and writes the parts to `file` in order from this thread. An error that
// compose raises is raised here once the parts before its own are written, so
// that it is the error of the first item that has one, as when the items are
// made in turn; an error of `file` is raised once no core works any longer.
// With no thread to be had, every part is made here. `written`, when given,
// is told the items of each part once it is written.
void ComposeInParallel(size_t count, size_t perPart,
                       const std::function<void(size_t, size_t, ComposedPart&)>& compose,
                       FileWriter& file, const std::function<void(size_t)>& written = nullptr);

} // namespace qv
