#pragma once

#include <string_view>

namespace vexlor::framework {

// A sink for report text. Writers hand it pieces; line feeds are the sink's business.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Writes the piece as it stands; failures raise CFileException.
    virtual void WriteString(std::string_view text) = 0;
};

}  // namespace vexlor::framework
