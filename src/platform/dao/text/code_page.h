#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vexlor::dao {

// The single-byte code page that texts are held in (the CodePage setting, Windows-1252 by default),
// with the tables the engine needs: Unicode to code page ('?' where it has no character), other
// single-byte code pages to this one (Jet3 files store their texts in the code page named in the
// file), and case folding.
class CodePage {
public:
    using ByteTable = std::array<char, 256>;

    // The code page with this iconv name, built anew for each caller (a database shares its own among
    // its files and tables); null when the system does not know it.
    static std::shared_ptr<const CodePage> Named(const std::string& name);

    const std::string& Name() const { return m_name; }
    char FromUnicode(char16_t character) const { return m_fromUnicode[character]; }
    // The whole table, 65536 bytes indexed by the character, for loops over long texts.
    const char* FromUnicodeTable() const { return m_fromUnicode.data(); }
    // The character of a byte: U+FFFD where the code page has none, so that it turns back into '?'.
    char16_t ToUnicode(unsigned char byte) const { return m_toUnicode[byte]; }
    // The byte of the upper-case form of a character (the byte itself when it has none in this code page).
    unsigned char Fold(unsigned char byte) const { return m_fold[byte]; }
    // A table from the bytes of a Windows code page (such as 1252) to this code page.
    const ByteTable& FromWindowsCodePage(int windowsCodePage) const;

    explicit CodePage(std::string name);  // use Named()

private:
    std::string m_name;
    std::vector<char> m_fromUnicode;
    std::array<char16_t, 256> m_toUnicode{};
    std::array<unsigned char, 256> m_fold{};
    mutable std::mutex m_windowsTablesMutex;
    mutable std::map<int, ByteTable> m_windowsTables;
};

}  // namespace vexlor::dao
