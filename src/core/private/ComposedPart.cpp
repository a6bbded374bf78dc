// SPDX-License-Identifier: MIT
#include "private/ComposedPart.h"

#include "private/Parallel.h"

#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace qv {

ComposedPart::ComposedPart() : FBuffer(new char[Capacity]) {}

void ComposedPart::Write(std::string_view bytes) {
    if (bytes.empty())
        return;
    if (bytes.size() <= Copied) {
        if (char* const room = Room(bytes.size())) {
            std::memcpy(room, bytes.data(), bytes.size());
            Advance(bytes.size());
            return;
        }
    }
    Piece(bytes.data(), bytes.size());
}

void ComposedPart::Advance(size_t size) {
    Piece(FBuffer.get() + FUsed, size);
    FUsed += size;
}

// A piece that goes on where the last one ends is made one with it.
void ComposedPart::Piece(const char* data, size_t size) {
    if (!FPieces.empty() && FPieces.back().data() + FPieces.back().size() == data)
        FPieces.back() = std::string_view(FPieces.back().data(), FPieces.back().size() + size);
    else
        FPieces.emplace_back(data, size);
}

void ComposedPart::HandTo(FileWriter& file) const {
    for (const std::string_view piece : FPieces)
        file.Write(piece);
}

void ComposedPart::Clear() {
    FUsed = 0;
    FPieces.clear();
}

namespace {

// The parts between the cores that make them and the thread that writes them.
// Each core has two slots, so that it makes its next part while the last one
// waits to be written; part k goes to slot k % slots, and only ever to the
// core that makes every part of that slot.
class PartedWork {
public:
    PartedWork(size_t count, size_t perPart, size_t cores,
               const std::function<void(size_t, size_t, ComposedPart&)>& compose)
        : FCount(count), FPerPart(perPart), FParts((count + perPart - 1) / perPart), FCores(cores),
          FSlots(2 * cores), FCompose(compose) {}
    ~PartedWork() { Stop(); }
    PartedWork(const PartedWork&) = delete;
    PartedWork& operator=(const PartedWork&) = delete;

    // Starts the cores; false, with none left running, when a thread could not
    // be had.
    bool Start() {
        try {
            for (size_t core = 0; core < FCores; ++core)
                FThreads.emplace_back([this, core] { Make(core); });
        } catch (const std::system_error&) {
            Stop();
            return false;
        }
        return true;
    }

    void WriteTo(FileWriter& file, const std::function<void(size_t)>& written) {
        for (size_t part = 0; part < FParts; ++part) {
            Slot& slot = FSlot[part % FSlots];
            {
                std::unique_lock lock(FMutex);
                FChanged.wait(lock, [&] { return slot.ready; });
            }
            if (slot.error)
                std::rethrow_exception(slot.error);
            slot.part.HandTo(file);
            if (written)
                written(std::min(FCount, (part + 1) * FPerPart) - part * FPerPart);
            {
                const std::lock_guard lock(FMutex);
                slot.ready = false;
            }
            FChanged.notify_all();
        }
    }

    // Ends the work of every core, at the part each is at.
    void Stop() {
        {
            const std::lock_guard lock(FMutex);
            FStopped = true;
        }
        FChanged.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
        FThreads.clear();
    }

private:
    struct Slot {
        ComposedPart part;
        bool ready = false; // made, and not yet written
        std::exception_ptr error;
    };

    void Make(size_t core) {
        for (size_t part = core; part < FParts; part += FCores) {
            Slot& slot = FSlot[part % FSlots];
            {
                std::unique_lock lock(FMutex);
                FChanged.wait(lock, [&] { return FStopped || !slot.ready; });
                if (FStopped)
                    return;
            }
            slot.part.Clear();
            try {
                const size_t first = part * FPerPart;
                FCompose(first, std::min(FCount, first + FPerPart), slot.part);
            } catch (...) {
                slot.error = std::current_exception();
            }
            {
                const std::lock_guard lock(FMutex);
                slot.ready = true;
            }
            FChanged.notify_all();
            if (slot.error)
                return; // no part after it is written
        }
    }

    const size_t FCount, FPerPart, FParts, FCores, FSlots;
    const std::function<void(size_t, size_t, ComposedPart&)>& FCompose;
    std::vector<Slot> FSlot{FSlots};
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FStopped = false;
    std::vector<std::thread> FThreads;
};

} // namespace

void ComposeInParallel(size_t count, size_t perPart,
                       const std::function<void(size_t, size_t, ComposedPart&)>& compose,
                       FileWriter& file, const std::function<void(size_t)>& written) {
    perPart = std::max<size_t>(perPart, 1);
    const size_t parts = (count + perPart - 1) / perPart;
    if (parts > 1 && Cores() > 1) {
        PartedWork work(count, perPart, std::min(Cores(), parts), compose);
        if (work.Start()) {
            work.WriteTo(file, written);
            return;
        }
    }
    ComposedPart part;
    for (size_t first = 0; first < count; first += perPart) {
        part.Clear();
        const size_t last = std::min(count, first + perPart);
        compose(first, last, part);
        part.HandTo(file);
        if (written)
            written(last - first);
    }
}

} // namespace qv
