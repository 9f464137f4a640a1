#include "platform/framework/line_ends.h"

#include <cstring>

namespace vexlor::framework {

void AppendWithCrLf(std::string& buffer, std::string_view text) {
    const char* start = text.data();
    const char* const end = start + text.size();
    // memchr finds the line feeds far faster than a loop over the bytes.
    while (const void* found = std::memchr(start, '\n', static_cast<std::size_t>(end - start))) {
        const char* const lineFeed = static_cast<const char*>(found);
        buffer.append(start, static_cast<std::size_t>(lineFeed - start));
        buffer.append("\r\n");
        start = lineFeed + 1;
    }
    buffer.append(start, static_cast<std::size_t>(end - start));
}

}  // namespace vexlor::framework
