#include <windows.h>

#include <cctype>
#include <cstdlib>

#include "platform/framework/code_page_table.h"

namespace vexlor::framework {

namespace {

struct NamedCodePage {
    const char* name;
    unsigned number;
};

// Names of code pages that carry no number of their own.
constexpr NamedCodePage kNamedCodePages[] = {
    {"ASCII", 20127},  {"US-ASCII", 20127}, {"LATIN1", 28591},
    {"KOI8-R", 20866}, {"KOI8-U", 21866},   {"MACINTOSH", 10000},
};

// The digits after prefix, or 0 when the name is not prefix followed by digits alone.
unsigned NumberAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    unsigned number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0 || number > 100000) {
            return 0;
        }
        number = number * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return number;
}

// The Windows code-page number of a name as iconv spells it; 0 when it is not one.
unsigned CodePageNumber(const std::string& name) {
    std::string upper;
    for (const char c : name) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (const NamedCodePage& named : kNamedCodePages) {
        if (upper == named.name) {
            return named.number;
        }
    }
    for (const char* prefix : {"WINDOWS-", "CP", "IBM"}) {
        if (const unsigned number = NumberAfter(upper, prefix)) {
            return number;
        }
    }
    for (const char* prefix : {"ISO-8859-", "ISO8859-", "ISO_8859-"}) {
        if (const unsigned part = NumberAfter(upper, prefix); part >= 1 && part <= 16) {
            return 28590 + part;
        }
    }
    return 0;
}

// The Windows code pages leave some bytes of 0x80 to 0x9F without a character; Windows' own tables
// map those to the C1 control of the same number, where iconv (and so the Linux build) knows none.
bool IsUndefinedInWindowsCodePage(unsigned codePage, int byte, wchar_t character) {
    const bool windowsCodePage = codePage == 874 || (codePage >= 1250 && codePage <= 1258);
    return windowsCodePage && byte >= 0x80 && byte <= 0x9F && character == static_cast<wchar_t>(byte);
}

bool IsSingleByte(unsigned codePage) {
    CPINFO info{};
    return codePage != 0 && IsValidCodePage(codePage) != FALSE && GetCPInfo(codePage, &info) != FALSE &&
           info.MaxCharSize == 1;
}

}  // namespace

std::optional<std::array<char16_t, 256>> CodePageCharacters(const std::string& name) {
    const unsigned codePage = CodePageNumber(name);
    if (!IsSingleByte(codePage)) {
        return std::nullopt;
    }
    std::array<char16_t, 256> characters{};
    for (int byte = 0; byte < 256; ++byte) {
        const char input = static_cast<char>(byte);
        wchar_t output = 0;
        const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &input, 1, &output, 1);
        const bool defined = count == 1 && !IsUndefinedInWindowsCodePage(codePage, byte, output);
        characters[static_cast<std::size_t>(byte)] = defined ? static_cast<char16_t>(output) : kNoUnicodeCharacter;
    }
    return characters;
}

char16_t UnicodeUpperCase(char16_t character) {
    const wchar_t input = static_cast<wchar_t>(character);
    wchar_t output = input;
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &input, 1, &output, 1, nullptr, nullptr, 0) != 1) {
        return character;
    }
    return static_cast<char16_t>(output);
}

}  // namespace vexlor::framework
