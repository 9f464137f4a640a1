/*
 * Builds JSON text by appending to a string the caller owns. Names and string values go through
 * AppendJsonString, which checks the UTF-8 sequence by sequence, copies what is well formed and
 * escapes what JSON does not allow bare. Separators between members are left to the caller.
 * CodePageToUtf8 prepares code page texts for these functions by running them through an encoder
 * that writes into a string.
 */
#include "report/json_text.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace vexlor::report {

using framework::ReportEncoding;

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of the text, 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
    // The text must not be empty, as the lead byte is read without a check.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // These bounds hold for the second byte only; later ones may be anything from 80 to BF. E0 80
    // 80 fails because its second byte is below A0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text is never read past
    // it.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void AppendEscaped(std::string& json, char c) {
    switch (c) {
    case '"':
        json += "\\\"";
        return;
    case '\\':
        json += "\\\\";
        return;
    case '\n':
        json += "\\n";
        return;
    case '\r':
        json += "\\r";
        return;
    case '\t':
        json += "\\t";
        return;
    default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        char escape[8] = {};
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        json += escape;
        return;
    }
    json += c;
}

}  // namespace

void AppendJsonString(std::string& json, std::string_view utf8) {
    json += '"';
    while (!utf8.empty()) {
        const std::size_t length = SequenceLength(utf8);
        // Only one byte is given up for a bad sequence, and decoding resumes at the next: E2 82 41
        // becomes two U+FFFD and an A.
        if (length == 0) {
            json += kReplacementCharacter;
            utf8.remove_prefix(1);
        } else if (length == 1) {
            AppendEscaped(json, utf8.front());
            utf8.remove_prefix(1);
        } else {
            json += utf8.substr(0, length);
            utf8.remove_prefix(length);
        }
    }
    json += '"';
}

void AppendJsonMember(std::string& json, std::string_view name, std::string_view utf8Value) {
    AppendJsonString(json, name);
    json += ": ";
    AppendJsonString(json, utf8Value);
}

void AppendJsonNumber(std::string& json, std::string_view name, long value) {
    AppendJsonString(json, name);
    json += ": " + std::to_string(value);
}

void AppendJsonToolMembers(std::string& json, std::string_view toolName, std::string_view toolVersion) {
    AppendJsonMember(json, "name", toolName);
    json += ", ";
    AppendJsonMember(json, "version", toolVersion);
}

// m_collector is declared before m_encoder, so it is already constructed when the encoder receives
// it.
CodePageToUtf8::CodePageToUtf8(const std::string& codePage) : m_encoder(m_collector, ReportEncoding::Utf8, codePage) {
}

std::string_view CodePageToUtf8::Convert(std::string_view text) {
    // Keeps the previous text from being returned should the encoder write nothing for this one.
    m_collector.m_text.clear();
    m_encoder.WriteString(text);
    return m_collector.m_text;
}

}  // namespace vexlor::report
