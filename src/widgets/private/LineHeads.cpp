// SPDX-License-Identifier: MIT
#include "private/LineHeads.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace qv {

namespace {

// Every list's heads, for DropAll. Models make and drop them on the GUI
// thread; the lock is for a program that has models elsewhere too.
std::mutex liveLock;
std::vector<LineHeads*>& Live() {
    static std::vector<LineHeads*> live;
    return live;
}

} // namespace

LineHeads::LineHeads() {
    const std::lock_guard lock(liveLock);
    Live().push_back(this);
}

LineHeads::~LineHeads() {
    Drop();
    const std::lock_guard lock(liveLock);
    std::erase(Live(), this);
}

void LineHeads::DropAll() {
    const std::lock_guard lock(liveLock);
    for (LineHeads* heads : Live())
        heads->Drop();
}

// The heads' memory is taken here, and the thread is started with no state
// of its own on the heap, so that it takes and frees none.
void LineHeads::Renew(const LineList& lines) {
    Drop();
    try {
        FHeads.resize(lines.Count());
    } catch (const std::bad_alloc&) {
        return; // searches read the lines themselves, as without heads
    }
    FLines = lines;
    FRunning = pthread_create(&FThread, nullptr, &LineHeads::Run, this) == 0;
    if (!FRunning)
        Drop();
}

void* LineHeads::Run(void* heads) {
    static_cast<LineHeads*>(heads)->Make();
    return nullptr;
}

void LineHeads::Drop() {
    if (FRunning) {
        FAbandoned.store(true, std::memory_order_relaxed);
        pthread_join(FThread, nullptr);
        FRunning = false;
    }
    FAbandoned.store(false, std::memory_order_relaxed);
    FDone.store(false, std::memory_order_relaxed);
    std::vector<uint8_t>().swap(FHeads);
    FLines = LineList();
}

// Lines ahead of the one read are asked for, so that their fetches from
// memory overlap.
void LineHeads::Make() {
    constexpr size_t Ahead = 16, Slice = 65536;
    const size_t count = FLines.Count();
    for (size_t i = 0; i < count; ++i) {
        if (i % Slice == 0 && FAbandoned.load(std::memory_order_relaxed))
            return;
        if (i + 4 * Ahead < count)
            FLines.PrefetchPlace(i + 4 * Ahead); // so that the bytes' address is there in turn
        if (i + Ahead < count)
            __builtin_prefetch(FLines[i + Ahead].data());
        FHeads[i] = HeadOf(FLines[i]);
    }
    FLines = LineList(); // its share of the storage, so that a change copies nothing
    FDone.store(true, std::memory_order_release);
}

} // namespace qv
