#pragma once

#include <functional>
#include <string>

// Reads a report written into a FIFO, but only once the pipe is full: the writing run is then
// blocked inside a script, so whatever onFull does to it (a signal, a click) takes effect at its
// next checkpoint. Returns the whole report once the writer has closed it.
std::string ReadReportAfterThePipeFills(const std::string& fifo, const std::function<void()>& onFull);

// Opens the FIFO for writing once a reader has it open; -1 when none came within a minute.
int OpenWhenReadFrom(const std::string& fifo);

// Whether the system shows where a process waits (/proc/PID/wchan), which the next two functions need.
bool WaitChannelsAreShown();

// Waits until the process waits in the open of a FIFO for its reader; false when it did not within a
// minute (a bound for a broken run only).
bool AwaitTheOpenOfAFifo(int pid);

// Reads a report written into a FIFO that nobody reads yet: once the writing process waits in the open
// of the FIFO for a reader, the signal is sent; once it was taken and the process waits in that open
// again, the FIFO is read to its end. Throws std::runtime_error when the process does not wait there
// (within a minute, a bound for a broken run only).
std::string ReadReportAfterASignalDuringTheOpen(const std::string& fifo, int pid, int signal);
