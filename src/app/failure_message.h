#pragma once

#include <exception>
#include <string>

namespace vexlor::app {

// How failures reach main. Each layer throws its own type by value: CFileException (files),
// CDaoException (the engine), CDBException (ODBC), SettingsError (settings); anything else derives from
// std::exception (running out of memory as OutOfMemory, naming what was being read, where the run knows
// it). An ending that has already been shown to the user travels as ProgramEnd instead.
// main catches all of them in one place: ProgramEnd gives the exit code, a failure the text below in a
// box, then exit code 1.

// The box text for a failure that escaped the run: "The program stopped..." and what went wrong.
std::string StoppedMessage(const std::exception_ptr& failure);
// The same for a failure described by reason.
std::string StoppedMessage(const std::string& reason);

}  // namespace vexlor::app
