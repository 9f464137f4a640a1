#pragma once

#include <cstdint>
#include <string>

namespace robustness {

// What a hostile connect text may aim at: a library that marks its loading in a file, a file that must
// not be written, a file DSN that names the library, and an SQLite file that must not be created.
struct HostileTargets {
    std::string markerLibrary;
    std::string markerFile;
    std::string writtenFile;
    std::string fileDsn;
    std::string missingDatabase;
};

// A connect text for a link, the same for the same index and generator seed: a start that reaches a
// driver (or none), then one to three attributes that a database file may not set, each spelt at random
// (the key's case, blanks around key and value, the value in braces, the attribute hidden in another
// one's braced value).
std::string HostileConnectText(std::uint64_t generatorSeed, std::uint64_t index, const HostileTargets& targets);

}  // namespace robustness
