#pragma once

#include <string>
#include <string_view>

#include "platform/framework/encoded_text_output.h"
#include "platform/framework/text_output.h"

namespace vexlor::report {

// Appends the text as a JSON string, quotes included. The text is taken as UTF-8: a byte that does not
// belong to a well-formed sequence becomes U+FFFD, so that the result is always valid JSON.
void AppendJsonString(std::string& json, std::string_view utf8);
// Appends "name": "value" with the value taken as UTF-8, and "name": number.
void AppendJsonMember(std::string& json, std::string_view name, std::string_view utf8Value);
void AppendJsonNumber(std::string& json, std::string_view name, long value);
// Appends "name": "<name>", "version": "<version>", the members that name a tool.
void AppendJsonToolMembers(std::string& json, std::string_view toolName, std::string_view toolVersion);

// Turns texts in the code page into UTF-8; a byte the code page has no character for becomes U+FFFD.
class CodePageToUtf8 {
public:
    // Throws std::runtime_error when the system does not know the code page.
    explicit CodePageToUtf8(const std::string& codePage);
    CodePageToUtf8(const CodePageToUtf8&) = delete;
    CodePageToUtf8& operator=(const CodePageToUtf8&) = delete;

    // The converted text; valid until the next call.
    std::string_view Convert(std::string_view text);

private:
    class Collector : public framework::TextOutput {
    public:
        void WriteString(std::string_view text) override { m_text = text; }
        std::string m_text;
    };

    Collector m_collector;
    framework::EncodedTextOutput m_encoder;
};

}  // namespace vexlor::report
