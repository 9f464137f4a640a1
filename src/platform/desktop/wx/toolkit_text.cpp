/*
 * Converts by trial: wxString yields an empty string when a conversion fails, so an empty result
 * from non-empty input leads to the next encoding.
 */
#include "platform/desktop/wx/toolkit_text.h"

#include <wx/strconv.h>
#include <wx/string.h>

namespace vexlor::desktop {

namespace {

wxString ReadInCodePage(const std::string& text, const std::string& codePage) {
    const wxCSConv codePageConversion(codePage);
    wxString converted(text.data(), codePageConversion, text.size());
    if (converted.empty()) {
        // Latin-1 gives every byte a character, so this last attempt cannot fail on content.
        converted = wxString(text.data(), wxConvISO8859_1, text.size());
    }
    return converted;
}

}  // namespace

std::string ToToolkitText(const std::string& text, const std::string& codePage) {
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    if (converted.empty() && !text.empty()) {
        converted = ReadInCodePage(text, codePage);
    }
    converted.Replace("\r\n", "\n");
    return converted.utf8_string();
}

}  // namespace vexlor::desktop
