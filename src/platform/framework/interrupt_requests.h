#pragma once

#include <stdexcept>

namespace vexlor::framework {

// Cancel and quit requests as a long wait below the front ends sees them (a read from a data
// source, which no event loop runs during). The front ends count every request here as it arrives,
// from a signal handler too; a wait notes the count when it begins and ends early when it grows.
unsigned InterruptRequestCount() noexcept;
// Async-signal-safe.
void CountInterruptRequest() noexcept;

// Thrown by a wait that a cancel or quit request ended (an open waiting for a FIFO's reader); what()
// says what was waited for.
class WaitEndedByRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vexlor::framework
