#pragma once

#include <functional>
#include <string>

// Reads a report written into a FIFO, but only once the pipe is full: the writing run is then
// blocked inside a script, so whatever onFull does to it (a signal, a click) takes effect at its
// next checkpoint. Returns the whole report once the writer has closed it.
std::string ReadReportAfterThePipeFills(const std::string& fifo, const std::function<void()>& onFull);
