#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vexlor::framework {

// The folder for temporary files: TMPDIR when it is set and not empty, else /tmp (POSIX); the user's
// folder for temporary files (Windows).
std::string TemporaryFolder();

// An unnamed scratch file in TemporaryFolder(), removed when it is closed; nullptr (errno set) when
// none can be made.
std::FILE* OpenTemporaryFile();

// Moves the file's position to offset, which may lie beyond 2 GB; false when that fails.
bool SeekTemporaryFile(std::FILE* file, std::uint64_t offset);

}  // namespace vexlor::framework
