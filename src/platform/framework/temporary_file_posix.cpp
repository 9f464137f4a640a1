/*
 * Scratch files come from the C library's tmpfile, and seeks count from the file's start.
 */
#include <sys/types.h>

#include "platform/framework/temporary_file.h"

std::FILE* OpenTemporaryFile() {
    return std::tmpfile();
}

bool SeekTemporaryFile(std::FILE* file, std::uint64_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}
