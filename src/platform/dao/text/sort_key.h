#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/dao/text/code_page.h"
#include "platform/dao/text/jet_index_codes.h"

namespace vexlor::dao {

// The sort orders the engine knows: General as Jet3 (Access 97) and as Jet4 (Access 2000 to 2003) have it.
enum class JetSortOrder { Jet3General, Jet4General };

// The keys of one sort order for the texts of one code page, byte for byte as Access writes them into
// an ascending text index (without the entry's leading flag byte). Keys compare as unsigned bytes in
// the sort order: symbols and punctuation before digits, digits before letters, case not at all,
// accents only after the letters; Jet4 counts hyphens, apostrophes and control characters only after
// the accents. Characters that the order does not know are ignored.
class SortKeys {
public:
    SortKeys(JetSortOrder order, const CodePage& codePage);

    // Appends the key of the text as it stands (an index drops trailing blanks first).
    void AppendKey(std::string_view text, std::string& key) const;
    JetSortOrder Order() const { return m_order; }

private:
    void AppendJet3Key(std::string_view text, std::string& key) const;
    void AppendJet4Key(std::string_view text, std::string& key) const;

    JetSortOrder m_order;
    std::array<const index_codes::IndexCode*, 256> m_codes{};  // by byte of the code page
};

}  // namespace vexlor::dao
