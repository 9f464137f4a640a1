#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/dao/jet/jet_file.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao::jet {

// Turns stored Text and Memo bytes into the engine's code page: Jet4 stores UCS-2LE, or FF FE and
// then bytes in which each 0x00 switches between one-byte characters (U+0000..U+00FF) and UCS-2
// pairs; Jet3 stores bytes of the file's code page. Characters the code page lacks become '?'.
class JetTextDecoder {
public:
    JetTextDecoder(const JetHeader& header, std::shared_ptr<const CodePage> codePage);

    std::string Decode(std::span<const std::uint8_t> stored) const;

private:
    void DecodeUnicode(std::span<const std::uint8_t> stored, std::string& text) const;

    JetVersion m_version;
    std::shared_ptr<const CodePage> m_codePage;
    CodePage::ByteTable m_oneByte;  // Jet3: the file's code page to ours; Jet4: U+0000..U+00FF to ours
    bool m_asciiAsIs = false;       // Jet4: our code page keeps U+0000..U+007F at their own bytes
};

}  // namespace vexlor::dao::jet
