#pragma once

#include <cstdint>
#include <string>

// Upper-case statement names, each preceded and followed by a tab.
inline constexpr const char* kDefaultSuspectList = "\tCOMBOBOX\tCOMBOTEXT\tLISTBOX\t";
extern std::string SuspectList;

// The run's totals; they only grow.
struct ScanCounterSet {
    std::int32_t ScriptsScanned = 0;
    std::int32_t ScriptsWithSuspectAttach = 0;
    std::int32_t MappedAttaches = 0;
    std::int32_t RawAttaches = 0;
    std::int32_t SuspectOthers = 0;
};
extern ScanCounterSet ScanCounters;
