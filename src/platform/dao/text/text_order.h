#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dao/text/code_page.h"
#include "platform/dao/text/sort_key.h"

namespace vexlor::dao {

// How the engine compares the texts of values, in the single-byte code page (Windows-1252 by default),
// by the sort order of the database (see SortKeys):
// - order: by their keys; texts whose keys are the same (they differ in case, or ß against ss) by their
//   bytes, so "ABC" before "abc"; rows whose texts are identical keep the order in which they were read
//   (stable sort). Nulls sort before every text.
// - equality ("=", joins): the same key. Case does not count, accents, blanks and hyphens do
//   ("Main Window" is not "Main Window ", "e" is not "é", "Fuß" is "FUSS").
class TextOrder {
public:
    TextOrder(std::shared_ptr<const CodePage> codePage, JetSortOrder order);

    int Compare(std::string_view left, std::string_view right) const;
    bool Equal(std::string_view left, std::string_view right) const;
    // Equal texts hash alike.
    std::uint64_t Hash(std::string_view text) const;
    const CodePage& Characters() const { return *m_codePage; }
    JetSortOrder Order() const { return m_keys.Order(); }

private:
    std::pair<const std::string&, const std::string&> KeysOf(std::string_view left, std::string_view right) const;

    std::shared_ptr<const CodePage> m_codePage;
    SortKeys m_keys;
};

// Names (of tables, columns, parameters) are compared as Jet compares them: the same length, and every
// byte folds to the same upper-case byte of the code page ("main window" equals "Main Window"; accents
// count: "e" differs from "é").
bool TextEquals(std::string_view left, std::string_view right, const CodePage& codePage);
// The folded form of a name: equal names have equal folded forms (for lookups).
std::string FoldedText(std::string_view text, const CodePage& codePage);

}  // namespace vexlor::dao
