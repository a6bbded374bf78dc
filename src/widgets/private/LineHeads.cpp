// SPDX-License-Identifier: MIT
#include "private/LineHeads.h"

#include "private/Parallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <pthread.h>

namespace qv {

// The heads of one list in the making: a thread for each slice of it, each
// taking and freeing nothing.
class LineHeads::Making {
public:
    // Takes the memory here; null when there is none, or no thread to be had,
    // and searches read the lines themselves, as without heads.
    static std::shared_ptr<Making> Start(const LineList& lines) {
        try {
            auto making = std::make_shared<Making>(lines);
            return making->StartThreads() ? making : nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    explicit Making(const LineList& lines) : FLines(lines), FHeads(lines.Count()) {}
    ~Making() {
        FAbandoned.store(true, std::memory_order_relaxed);
        JoinAll();
    }
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;

    bool Made() const { return FLeft.load(std::memory_order_acquire) == 0; }

    const Heads* Wait() {
        JoinAll();
        return Ready();
    }

    const Heads* Ready() {
        if (!Made())
            return nullptr;
        JoinAll();
        FLines = LineList(); // its share of the storage, so that a change copies nothing
        return &FHeads;
    }

private:
    static constexpr size_t MaxSlices = 8;
    // A thread's stack: a batch of lines is all it holds. Small, so that the
    // C library keeps the stacks of ended threads for the next ones, where
    // stacks of the default size (8 MiB each) would be handed back and taken
    // anew, and a program's address space would grow and shrink with them.
    static constexpr size_t StackBytes = 256 * 1024;

    struct Slice {
        Making* making;
        size_t first, end;
    };

    bool StartThreads() {
        const size_t count = FLines.Count();
        const size_t slices =
            std::clamp<size_t>(count / SharedWork, 1, std::min(Cores(), MaxSlices));
        FLeft.store(slices, std::memory_order_relaxed);
        pthread_attr_t small;
        if (pthread_attr_init(&small) != 0)
            return false;
        pthread_attr_setstacksize(&small, StackBytes);
        bool started = true;
        for (size_t s = 0; s < slices && started; ++s) {
            FSlices[s] = {this, count * s / slices, count * (s + 1) / slices};
            started = pthread_create(&FThreads[s], &small, &Making::Run, &FSlices[s]) == 0;
            FStarted += started;
        }
        pthread_attr_destroy(&small);
        if (!started)
            FAbandoned.store(true, std::memory_order_relaxed); // the destructor joins those started
        return started;
    }

    static void* Run(void* slice) {
        const Slice& s = *static_cast<Slice*>(slice);
        s.making->Make(s.first, s.end);
        s.making->FLeft.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }

    // Lines are read a batch at a time, each some lines ahead of its use
    // asked for, so that their fetches from memory overlap.
    void Make(size_t first, size_t end) {
        constexpr size_t Batch = 256, Ahead = 16;
        std::array<std::string_view, Batch> views;
        for (size_t i = first; i < end; i += Batch) {
            if ((i - first) % 65536 == 0 && FAbandoned.load(std::memory_order_relaxed))
                return;
            const size_t n = std::min(Batch, end - i);
            FLines.Views(i, n, views.data());
            for (size_t k = 0; k < std::min(Ahead, n); ++k)
                __builtin_prefetch(views[k].data());
            for (size_t k = 0; k < n; ++k) {
                if (k + Ahead < n)
                    __builtin_prefetch(views[k + Ahead].data());
                FHeads[i + k] = HeadOf(views[k]);
            }
        }
    }

    void JoinAll() {
        for (; FStarted > 0; --FStarted)
            pthread_join(FThreads[FStarted - 1], nullptr);
    }

    LineList FLines; // the threads' copy, until they are done
    Heads FHeads;
    std::array<Slice, MaxSlices> FSlices{};
    std::array<pthread_t, MaxSlices> FThreads{};
    size_t FStarted = 0; // threads to be joined
    std::atomic<size_t> FLeft{0};
    std::atomic<bool> FAbandoned{false};
};

namespace {

// Every LineHeads there is, to find one that holds the same lines.
// Never destroyed, so that one destroyed at the program's end finds it.
std::vector<LineHeads*>& Everyone() {
    static auto* everyone = new std::vector<LineHeads*>;
    return *everyone;
}

} // namespace

LineHeads::LineHeads() {
    Everyone().push_back(this);
}

LineHeads::~LineHeads() {
    auto& everyone = Everyone();
    everyone.erase(std::find(everyone.begin(), everyone.end(), this));
}

void LineHeads::Renew(const LineList& lines) {
    Drop();
    for (const LineHeads* other : Everyone())
        if (other != this && other->FMaking && other->FLines->SharesLinesWith(lines)) {
            FMaking = other->FMaking;
            FLines = &lines;
            return;
        }
    FMaking = Making::Start(lines);
    FLines = FMaking ? &lines : nullptr;
}

void LineHeads::DropAll() {
    for (LineHeads* heads : Everyone())
        heads->Drop();
}

void LineHeads::Drop() {
    FMaking.reset(); // the last holder waits for its threads
    FLines = nullptr;
}

bool LineHeads::Made() const {
    return FMaking && FMaking->Made();
}

const LineHeads::Heads* LineHeads::Wait() const {
    return FMaking ? FMaking->Wait() : nullptr;
}

const LineHeads::Heads* LineHeads::Ready() const {
    return FMaking ? FMaking->Ready() : nullptr;
}

} // namespace qv
