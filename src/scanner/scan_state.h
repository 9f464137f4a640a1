#pragma once

#include <cstdint>
#include <string>

namespace vexlor::scanner {

// Upper-case statement names, each preceded and followed by a tab.
inline constexpr const char* kDefaultSuspectList = "\tCOMBOBOX\tCOMBOTEXT\tLISTBOX\t";

// The run's totals; they only grow.
struct ScanCounterSet {
    std::int32_t ScriptsScanned = 0;
    std::int32_t ScriptsWithSuspectAttach = 0;
    std::int32_t MappedAttaches = 0;
    std::int32_t RawAttaches = 0;
    std::int32_t SuspectOthers = 0;
};

// What one scan run carries from script to script: the statement names it looks for and its totals.
struct ScanState {
    std::string SuspectList = kDefaultSuspectList;
    ScanCounterSet ScanCounters;
};

}  // namespace vexlor::scanner
