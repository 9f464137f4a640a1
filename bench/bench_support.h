#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/mkmdb/jet_writer.h"

namespace bench {

// The source text of script `number`, `size` bytes long, in Windows-1252; and the name of script
// `number` of `scripts`, spread so that their order differs from the rows' order.
std::string ScriptSource(int number, std::size_t size);
std::string ScriptName(int number, int scripts);

// A Trelvo database of `scripts` scripts of `size` bytes each, with its system and alias tables.
// Names are spread so that their order differs from the rows' order and the engine really sorts.
vexlor::mkmdb::Database LargeScriptsDatabase(vexlor::mkmdb::JetVersion version, int scripts, std::size_t size);

struct Measurement {
    double seconds = 0;
    long maxResidentKilobytes = 0;
};

// Runs work (returning an exit status) in a forked child; its wall time and peak memory.
Measurement InChild(int (*work)(const void* context), const void* context);

template <typename Work>
Measurement InChild(const Work& work) {
    return InChild([](const void* context) { return (*static_cast<const Work*>(context))(); }, &work);
}

// Starts a program with its output discarded and waits for it; its exit status (-1 when it cannot start).
int RunQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

// The fastest of several runs, and the largest peak memory among them.
Measurement Best(const std::vector<Measurement>& runs);
long PeakKilobytes(const std::vector<Measurement>& runs);

// Reads every current script through the engine with the scan's own query; 0 when all `expected` came.
int ReadEveryScript(const std::string& path, int expected);

double Megabytes(double bytes);

}  // namespace bench
