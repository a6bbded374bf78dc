// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/InternalExport.h"

#include <atomic>
#include <cstdint>

namespace qv {

// How far a long piece of work has got: the thread that does it counts its
// steps, and another reads how far it is, at any time. The work names its
// steps (bytes of a file, records read); a work that is past what it can count
// (ordering what it has read) reads as not told.
class QV_INTERNAL_EXPORT WorkProgress {
public:
    // A work of `total` steps, none of them done.
    void Begin(uint64_t total);
    void Advance(uint64_t steps);
    // The share done, from 0 to below 1; -1 while it cannot be told: no total
    // yet, or every step counted and the work still going on.
    double Fraction() const;

private:
    std::atomic<uint64_t> FDone{0}, FTotal{0};
};

} // namespace qv
