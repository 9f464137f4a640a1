/*
 * Keeps a process-wide count that is never reset here, so several waits can each notice the same
 * request.
 */
#include "platform/framework/interrupt_requests.h"

#include <atomic>

namespace vexlor::framework {

namespace {

std::atomic<unsigned> g_requests{0};
// An atomic built on a lock could deadlock when a signal interrupts the lock's holder.
static_assert(std::atomic<unsigned>::is_always_lock_free, "the count is raised from signal handlers");

}  // namespace

unsigned InterruptRequestCount() noexcept {
    return g_requests.load(std::memory_order_acquire);
}

void CountInterruptRequest() noexcept {
    g_requests.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace vexlor::framework
