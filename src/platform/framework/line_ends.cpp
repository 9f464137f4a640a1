#include "platform/framework/line_ends.h"

void AppendWithCrLf(std::string& buffer, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            buffer.append(text.substr(start, i - start));
            buffer.append("\r\n");
            start = i + 1;
        }
    }
    buffer.append(text.substr(start));
}
