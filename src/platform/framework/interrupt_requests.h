#pragma once

// Cancel and quit requests as a long wait below the front ends sees them (a read from a data
// source, which no event loop runs during). The front ends count every request here as it arrives,
// from a signal handler too; a wait notes the count when it begins and ends early when it grows.
unsigned InterruptRequestCount() noexcept;
// Async-signal-safe.
void CountInterruptRequest() noexcept;
