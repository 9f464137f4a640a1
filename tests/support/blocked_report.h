#pragma once

#include <functional>
#include <string>

// Reads a report written into a FIFO, but only once the pipe is full: the writing run is then
// blocked inside a script, so whatever onFull does to it (a signal, a click) takes effect at its
// next checkpoint. Returns the whole report once the writer has closed it.
std::string ReadReportAfterThePipeFills(const std::string& fifo, const std::function<void()>& onFull);

// Waits until the process has the file open and sleeps: where a run that has opened its database waits
// for the reader of a FIFO report. False when it did not within a minute (a bound for a broken run only).
bool AwaitTheWaitForAReader(int pid, const std::string& openFile);

// Opens the FIFO for reading and closes it again once a writer has it open: the writer's open succeeds,
// its writes then fail. False when no writer came within a minute.
bool CloseOnceOpenedForWriting(const std::string& fifo);
