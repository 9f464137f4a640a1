#include "platform/dao/text/code_page.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <map>
#include <mutex>

namespace dao {
namespace {

constexpr char16_t kNoCharacter = 0xFFFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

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

    char16_t Convert(unsigned char byte) const {
        if (!IsValid()) {
            return kNoCharacter;
        }
        char input = static_cast<char>(byte);
        unsigned char output[4] = {};
        char* in = &input;
        char* out = reinterpret_cast<char*>(output);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof output;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
            outLeft != 2) {
            return kNoCharacter;
        }
        return static_cast<char16_t>(output[0] | (output[1] << 8));
    }

private:
    iconv_t m_handle;
};

std::array<char16_t, 256> UnicodeOfBytes(const ByteToUnicode& converter) {
    std::array<char16_t, 256> characters{};
    for (int byte = 0; byte < 256; ++byte) {
        characters[static_cast<std::size_t>(byte)] = converter.Convert(static_cast<unsigned char>(byte));
    }
    return characters;
}

// Upper-case mapping of Unicode characters; the C.UTF-8 locale knows all of them, plain ASCII is the
// fallback where that locale is missing.
char16_t UpperCase(char16_t character) {
    static const locale_t unicodeLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (unicodeLocale != static_cast<locale_t>(nullptr)) {
        const wint_t upper = towupper_l(character, unicodeLocale);
        return upper <= 0xFFFF ? static_cast<char16_t>(upper) : character;
    }
    return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - 32) : character;
}

std::string WindowsCodePageName(int windowsCodePage) {
    return "CP" + std::to_string(windowsCodePage);
}

}  // namespace

CodePage::CodePage(std::string name) : m_name(std::move(name)), m_fromUnicode(0x10000, '?') {
    const ByteToUnicode converter(m_name);
    const auto characters = UnicodeOfBytes(converter);
    for (int byte = 255; byte >= 0; --byte) {
        const char16_t character = characters[static_cast<std::size_t>(byte)];
        if (character != kNoCharacter) {
            m_fromUnicode[character] = static_cast<char>(byte);
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t character = characters[static_cast<std::size_t>(byte)];
        const bool ownCharacter =
            character != kNoCharacter && static_cast<unsigned char>(m_fromUnicode[character]) == byte;
        m_toUnicode[static_cast<std::size_t>(byte)] = ownCharacter ? character : kReplacementCharacter;
        auto folded = static_cast<unsigned char>(byte);
        if (character != kNoCharacter) {
            const char16_t upper = UpperCase(character);
            const auto upperByte = static_cast<unsigned char>(m_fromUnicode[upper]);
            if (upper != character && characters[upperByte] == upper) {
                folded = upperByte;
            }
        }
        m_fold[static_cast<std::size_t>(byte)] = folded;
    }
}

std::shared_ptr<const CodePage> CodePage::Named(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const CodePage>> known;
    const std::lock_guard lock(mutex);
    if (const auto found = known.find(name); found != known.end()) {
        return found->second;
    }
    if (!ByteToUnicode(name).IsValid()) {
        return nullptr;
    }
    auto codePage = std::make_shared<const CodePage>(name);
    known.emplace(name, codePage);
    return codePage;
}

const CodePage::ByteTable& CodePage::FromWindowsCodePage(int windowsCodePage) const {
    const std::lock_guard lock(m_windowsTablesMutex);
    if (const auto found = m_windowsTables.find(windowsCodePage); found != m_windowsTables.end()) {
        return found->second;
    }
    const ByteToUnicode named(WindowsCodePageName(windowsCodePage));
    const ByteToUnicode fallback(WindowsCodePageName(1252));
    const auto characters = UnicodeOfBytes(named.IsValid() ? named : fallback);
    ByteTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = characters[byte] == kNoCharacter ? '?' : FromUnicode(characters[byte]);
    }
    return m_windowsTables.emplace(windowsCodePage, table).first->second;
}

}  // namespace dao
