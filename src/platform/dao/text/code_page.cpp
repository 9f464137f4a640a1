/*
 * Builds lookup tables between the bytes of a single-byte code page and UTF-16 characters, plus a
 * table folding bytes to upper case. The constructor fills the character-to-byte table first,
 * because the other two are derived from it. Tables translating from Windows code pages are built
 * on first request and kept.
 */
#include "platform/dao/text/code_page.h"

#include <map>
#include <mutex>

#include "platform/framework/code_page_table.h"

namespace vexlor::dao {

using framework::CodePageCharacters;
using framework::kNoUnicodeCharacter;
using framework::UnicodeUpperCase;
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

// The characters of every byte, kNoUnicodeCharacter throughout when the system does not know the code page.
std::array<char16_t, 256> UnicodeOfBytes(const std::string& name) {
    if (auto characters = CodePageCharacters(name)) {
        return *characters;
    }
    std::array<char16_t, 256> none{};
    none.fill(kNoUnicodeCharacter);
    return none;
}

std::string WindowsCodePageName(int windowsCodePage) {
    return "CP" + std::to_string(windowsCodePage);
}

}  // namespace

// One entry per char16_t value, so any character can index the table unchecked; those the page
// lacks stay '?'.
CodePage::CodePage(std::string name) : m_name(std::move(name)), m_fromUnicode(0x10000, '?') {
    const auto characters = UnicodeOfBytes(m_name);
    // Counting down lets the lowest byte win: if 0x41 and 0xC1 both stood for A, 0x41 would be
    // written last.
    for (int byte = 255; byte >= 0; --byte) {
        const char16_t character = characters[static_cast<std::size_t>(byte)];
        if (character != kNoUnicodeCharacter) {
            m_fromUnicode[character] = static_cast<char>(byte);
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t character = characters[static_cast<std::size_t>(byte)];
        // A byte keeps its character only if that character maps back to it; in the example above
        // 0xC1 reads as U+FFFD.
        const bool ownCharacter =
            character != kNoUnicodeCharacter && static_cast<unsigned char>(m_fromUnicode[character]) == byte;
        m_toUnicode[static_cast<std::size_t>(byte)] = ownCharacter ? character : kReplacementCharacter;
        auto folded = static_cast<unsigned char>(byte);
        if (character != kNoUnicodeCharacter) {
            const char16_t upper = UnicodeUpperCase(character);
            const auto upperByte = static_cast<unsigned char>(m_fromUnicode[upper]);
            // An upper-case character the page lacks yields the byte of '?', whose character
            // differs from upper, so the byte folds to itself.
            if (upper != character && characters[upperByte] == upper) {
                folded = upperByte;
            }
        }
        m_fold[static_cast<std::size_t>(byte)] = folded;
    }
}

// Returns null for an unknown name, which the constructor itself would accept.
std::shared_ptr<const CodePage> CodePage::Named(const std::string& name) {
    if (!CodePageCharacters(name)) {
        return nullptr;
    }
    return std::make_shared<const CodePage>(name);
}

const CodePage::ByteTable& CodePage::FromWindowsCodePage(int windowsCodePage) const {
    // The lock also covers building, so simultaneous first requests for a page build its table
    // once.
    const std::lock_guard lock(m_windowsTablesMutex);
    if (const auto found = m_windowsTables.find(windowsCodePage); found != m_windowsTables.end()) {
        return found->second;
    }
    auto known = CodePageCharacters(WindowsCodePageName(windowsCodePage));
    // An unknown page is read as 1252, and the result is stored under the requested number.
    const auto characters = known ? *known : UnicodeOfBytes(WindowsCodePageName(1252));
    ByteTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = characters[byte] == kNoUnicodeCharacter ? '?' : FromUnicode(characters[byte]);
    }
    return m_windowsTables.emplace(windowsCodePage, table).first->second;
}

}  // namespace vexlor::dao
