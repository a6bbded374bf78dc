// SPDX-License-Identifier: MIT
#include "private/WorkProgress.h"

namespace qv {

void WorkProgress::Begin(uint64_t total) {
    FDone.store(0, std::memory_order_relaxed);
    FTotal.store(total, std::memory_order_relaxed);
}

void WorkProgress::Advance(uint64_t steps) {
    // An atomic addition, so concurrent calls lose no steps.
    FDone.fetch_add(steps, std::memory_order_relaxed);
}

double WorkProgress::Fraction() const {
    const uint64_t total = FTotal.load(std::memory_order_relaxed);
    const uint64_t done = FDone.load(std::memory_order_relaxed);
    // Testing for zero first avoids dividing by it. With a total of 200, 50 done gives 0.25 and
    // 200 gives -1.
    return total == 0 || done >= total ? -1.0 : double(done) / double(total);
}

} // namespace qv
