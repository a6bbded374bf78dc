// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// A fingerprint of every block of a stream of bytes, so that a file can later
// be told to hold those bytes, block by block, without keeping them. Part of
// the file layer (FileIO.h): a rewrite in place notes the blocks of what it is
// about to write, and the recovery of a save cut short compares the file with
// them. The fingerprint is fixed here and never changes between versions, so
// that a newer library reads what an older one noted.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qv {

class BlockHashes {
public:
    static constexpr size_t BlockSize = 4096; // a page: what a crash writes whole

    // The fingerprint of one block (or of the last, shorter one).
    static uint64_t Of(std::string_view bytes);

    // Takes the next bytes of the stream.
    void Add(std::string_view bytes);
    // The fingerprints of the stream's blocks so far, its last one included
    // however short.
    std::vector<uint64_t> Finish();
    uint64_t Size() const { return FSize; }

private:
    std::vector<uint64_t> FHashes;
    std::vector<char> FBlock;
    uint64_t FSize = 0;
};

} // namespace qv
