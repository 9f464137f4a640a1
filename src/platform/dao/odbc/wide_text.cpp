/*
 * Converts names and texts between the driver's UTF-16 and the engine's single-byte code page.
 */
#include "platform/dao/odbc/wide_text.h"

#include "platform/odbc/odbc_text.h"

namespace vexlor::dao::odbc {

using vexlor::odbc::SingleByteFromUtf16;

std::string CodePageText(std::u16string_view text, const CodePage& codePage) {
    // One byte per UTF-16 unit is the most needed; a surrogate pair gives one byte for two units,
    // so the rest is cut off.
    std::string converted(text.size(), '\0');
    converted.resize(SingleByteFromUtf16(text, codePage.FromUnicodeTable(), converted.data()));
    return converted;
}

std::u16string WideText(std::string_view text, const CodePage& codePage) {
    std::u16string converted;
    converted.reserve(text.size());
    for (const char byte : text) {
        converted += codePage.ToUnicode(static_cast<unsigned char>(byte));
    }
    return converted;
}

}  // namespace vexlor::dao::odbc
