// SPDX-License-Identifier: MIT
#include "private/BlockHashes.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Fingerprints a byte stream in blocks of 4096 bytes. Add cuts the stream at block boundaries
// however the caller slices it, hashing a whole block in place when nothing is pending and
// gathering other bytes in FBlock first, so the hashes depend only on the bytes and their order.
// Of hashes one block, and Finish hashes what is left in FBlock and hands the list over.
constexpr uint64_t Prime1 = 0x9e3779b185ebca87ull, Prime2 = 0xc2b2ae3d27d4eb4full;

uint64_t RotateLeft(uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

uint64_t Word(const char* at) {
    uint64_t word;
    // Copied because `at` need not be aligned for a 64-bit read.
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint64_t Mix(uint64_t lane, uint64_t word) {
    return RotateLeft(lane + word * Prime2, 31) * Prime1;
}

// The last avalanche, so that every input bit reaches every output bit.
uint64_t Avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= Prime2;
    h ^= h >> 29;
    h *= Prime1;
    return h ^ (h >> 32);
}

} // namespace

// Four lanes of 8 bytes side by side, so that the multiplications overlap;
// the words are read as this machine stores them.
uint64_t BlockHashes::Of(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    uint64_t lanes[4] = {Prime1 + Prime2, Prime2, 0, ~Prime1};
    // For 100 bytes, three rounds take 96 and the last loop takes the other 4 singly.
    for (; end - at >= 32; at += 32)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = Mix(lanes[lane], Word(at + 8 * lane));
    uint64_t h = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) + RotateLeft(lanes[2], 12) +
                 RotateLeft(lanes[3], 18) + uint64_t(bytes.size());
    for (; end - at >= 8; at += 8)
        h = Mix(h, Word(at));
    // Without the unsigned cast, bytes from 0x80 up would hash differently where char is signed.
    for (; at < end; ++at)
        h = Mix(h, uint64_t(static_cast<unsigned char>(*at)));
    return Avalanche(h);
}

void BlockHashes::Add(std::string_view bytes) {
    FSize += bytes.size();
    while (!bytes.empty()) {
        // Adding 5000 bytes hashes 4096 here and leaves 904 in FBlock; the next Add tops that up
        // with 3192.
        if (FBlock.empty() && bytes.size() >= BlockSize) {
            FHashes.push_back(Of(bytes.substr(0, BlockSize)));
            bytes.remove_prefix(BlockSize);
            continue;
        }
        const size_t taken = std::min(bytes.size(), BlockSize - FBlock.size());
        FBlock.insert(FBlock.end(), bytes.data(), bytes.data() + taken);
        bytes.remove_prefix(taken);
        if (FBlock.size() == BlockSize) {
            FHashes.push_back(Of(std::string_view(FBlock.data(), FBlock.size())));
            FBlock.clear();
        }
    }
}

std::vector<uint64_t> BlockHashes::Finish() {
    if (!FBlock.empty())
        FHashes.push_back(Of(std::string_view(FBlock.data(), FBlock.size())));
    FBlock.clear();
    return std::move(FHashes);
}

} // namespace qv
