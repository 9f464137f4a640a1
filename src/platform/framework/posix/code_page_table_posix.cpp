#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>

#include "platform/framework/code_page_table.h"

namespace vexlor::framework {

namespace {

// iconv's conversion from one single-byte code page to UCS-2, one byte at a time.
class ByteToUnicode {
public:
    explicit ByteToUnicode(const std::string& codePage) : m_handle(iconv_open("UCS-2LE", codePage.c_str())) {}
    ~ByteToUnicode() {
        if (IsValid()) {
            iconv_close(m_handle);
        }
    }
    ByteToUnicode(const ByteToUnicode&) = delete;
    ByteToUnicode& operator=(const ByteToUnicode&) = delete;

    bool IsValid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // The byte's character, kNoUnicodeCharacter where it has none; none when the byte does not stand
    // for a character on its own (it begins a longer sequence or switches a state).
    std::optional<char16_t> Convert(unsigned char byte) const {
        char input = static_cast<char>(byte);
        unsigned char output[4] = {};
        char* in = &input;
        char* out = reinterpret_cast<char*>(output);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof output;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            return errno == EINVAL ? std::nullopt : std::optional<char16_t>(kNoUnicodeCharacter);
        }
        if (inLeft != 0 || outLeft == sizeof output) {
            return std::nullopt;
        }
        if (outLeft != 2) {
            return kNoUnicodeCharacter;
        }
        return static_cast<char16_t>(output[0] | (output[1] << 8));
    }

private:
    iconv_t m_handle;
};

// iconv passes over the characters of a name it does not use and takes a name that keeps none of its
// own (such as "//" or "!!!") as the locale's code page: only plain names are code pages here.
bool IsPlainName(const std::string& name) {
    bool hasLetterOrDigit = false;
    for (const char c : name) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.' && c != ':') {
            return false;
        }
        hasLetterOrDigit = hasLetterOrDigit || letterOrDigit;
    }
    return hasLetterOrDigit;
}

}  // namespace

std::optional<std::array<char16_t, 256>> CodePageCharacters(const std::string& name) {
    if (!IsPlainName(name)) {
        return std::nullopt;
    }
    const ByteToUnicode converter(name);
    if (!converter.IsValid()) {
        return std::nullopt;
    }
    std::array<char16_t, 256> characters{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto character = converter.Convert(static_cast<unsigned char>(byte));
        if (!character) {
            return std::nullopt;
        }
        characters[static_cast<std::size_t>(byte)] = *character;
    }
    return characters;
}

// The C.UTF-8 locale knows every character; plain ASCII is the fallback where that locale is missing.
char16_t UnicodeUpperCase(char16_t character) {
    static const locale_t unicodeLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (unicodeLocale != static_cast<locale_t>(nullptr)) {
        const wint_t upper = towupper_l(character, unicodeLocale);
        return upper <= 0xFFFF ? static_cast<char16_t>(upper) : character;
    }
    return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - 32) : character;
}

}  // namespace vexlor::framework
