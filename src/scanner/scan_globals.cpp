/*
 * Defines the suspect list, preset to the default names, and the zero-initialised totals.
 */
#include "scanner/scan_globals.h"

std::string SuspectList = kDefaultSuspectList;
ScanCounterSet ScanCounters;
