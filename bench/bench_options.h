#pragma once

#include <cstddef>
#include <string>

#include "tools/mkmdb/jet_writer.h"

namespace bench {

// The command line shared by the database benchmarks:
//   [--scripts N] [--size BYTES] [--jet3] [--runs N] [--keep FILE]
struct Options {
    int scripts = 20000;
    std::size_t size = std::size_t{5} * 1024;
    vexlor::mkmdb::JetVersion version = vexlor::mkmdb::JetVersion::Jet4;
    int runs = 3;
    std::string keep;  // write the database here and leave it
};

Options ParseOptions(int argc, char** argv, const char* program);

// Writes the benchmark's database (in a child, so that the writer's memory does not count) and
// prints what it holds; returns its path.
std::string WriteBenchDatabase(const Options& options, const char* defaultName);
void RemoveUnlessKept(const Options& options, const std::string& path);

}  // namespace bench
