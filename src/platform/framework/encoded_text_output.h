#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/framework/settings.h"
#include "platform/framework/text_output.h"

namespace vexlor::framework {

// A sink that hands texts in the code page on to another sink in the report's encoding: byte for byte, or
// converted to UTF-8 (a byte the code page has no character for becomes U+FFFD). Line ends are left alone.
class EncodedTextOutput : public TextOutput {
public:
    // Throws std::runtime_error when the system does not know the code page.
    EncodedTextOutput(TextOutput& target, ReportEncoding encoding, const std::string& codePage);

    void WriteString(std::string_view text) override;

private:
    TextOutput& m_target;
    bool m_convert;
    std::array<std::string, 256> m_utf8OfByte;
    std::string m_converted;
};

}  // namespace vexlor::framework
