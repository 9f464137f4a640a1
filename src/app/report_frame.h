#pragma once

#include <string>

#include "platform/framework/text_output.h"

class CDaoException;
struct ScanCounterSet;

// The report's own lines around the scanner's script sections.
void WriteReportHeader(TextOutput& report, const std::string& databasePath, const std::string& dateTime);
void WriteDatabaseErrorBlock(TextOutput& report, const CDaoException& error);
void WriteAbortedBlock(TextOutput& report);
// The five totals and the verdict.
void WriteTotalsAndVerdict(TextOutput& report, const ScanCounterSet& counters);
