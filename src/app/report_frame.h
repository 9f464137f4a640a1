#pragma once

#include <string>

#include "platform/framework/text_output.h"

class CDaoException;
struct ScanCounterSet;
struct ScanEnding;

// The report's own lines around the scanner's script sections.
void WriteReportHeader(TextOutput& report, const std::string& databasePath, const std::string& dateTime);
void WriteDatabaseErrorBlock(TextOutput& report, const CDaoException& error);
void WriteAbortedBlock(TextOutput& report);
// The five totals, then the verdict of a finished scan or the sentence that says why the scan stopped.
void WriteTotalsAndVerdict(TextOutput& report, const ScanCounterSet& counters, const ScanEnding& ending);
