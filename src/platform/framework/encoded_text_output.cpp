#include "platform/framework/encoded_text_output.h"

#include <iconv.h>

#include <stdexcept>

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// iconv's conversion from a single-byte code page to UTF-8.
class CodePageToUtf8 {
public:
    explicit CodePageToUtf8(const std::string& codePage) : m_handle(iconv_open("UTF-8", codePage.c_str())) {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("The code page '" + codePage + "' is not known to this system.");
        }
    }
    ~CodePageToUtf8() { iconv_close(m_handle); }
    CodePageToUtf8(const CodePageToUtf8&) = delete;
    CodePageToUtf8& operator=(const CodePageToUtf8&) = delete;

    std::string Convert(unsigned char byte) const {
        char input = static_cast<char>(byte);
        char output[8] = {};
        char* in = &input;
        char* out = output;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof output;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
            outLeft == sizeof output) {
            return std::string(kReplacementCharacter);
        }
        return std::string(output, sizeof output - outLeft);
    }

private:
    iconv_t m_handle;
};

}  // namespace

EncodedTextOutput::EncodedTextOutput(TextOutput& target, ReportEncoding encoding, const std::string& codePage)
    : m_target(target), m_bConvert(encoding == ReportEncoding::Utf8) {
    if (m_bConvert) {
        const CodePageToUtf8 converter(codePage);
        for (std::size_t byte = 0; byte < m_utf8OfByte.size(); ++byte) {
            m_utf8OfByte[byte] = converter.Convert(static_cast<unsigned char>(byte));
        }
    }
}

void EncodedTextOutput::WriteString(std::string_view text) {
    if (!m_bConvert) {
        m_target.WriteString(text);
        return;
    }
    m_converted.clear();
    for (const char c : text) {
        m_converted += m_utf8OfByte[static_cast<unsigned char>(c)];
    }
    m_target.WriteString(m_converted);
}
