#pragma once

#include <cstdint>
#include <cstdio>

// An unnamed scratch file in the system's folder for temporary files, removed when it is closed;
// nullptr (errno set) when none can be made.
std::FILE* OpenTemporaryFile();

// Moves the file's position to offset, which may lie beyond 2 GB; false when that fails.
bool SeekTemporaryFile(std::FILE* file, std::uint64_t offset);
