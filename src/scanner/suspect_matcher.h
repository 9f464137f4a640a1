#pragma once

#include <string_view>
#include <vector>

namespace vexlor::scanner {

// Tells whether a statement keyword is named in a suspect list: tab + upper-cased keyword + tab must
// occur in the list. A keyword holds no tab, so such a match lies wholly between two neighbouring tabs:
// the keyword, upper-cased, equals one of the names between them.
class SuspectMatcher {
public:
    // The list is viewed, not copied; it must not change while the matcher is in use.
    explicit SuspectMatcher(std::string_view suspectList);

    [[nodiscard]] bool Matches(std::string_view keyword) const { return !MatchingName(keyword).empty(); }
    // The list's name that the keyword matches; empty when none does.
    [[nodiscard]] std::string_view MatchingName(std::string_view keyword) const;
    // Each text between two neighbouring tabs, in list order.
    [[nodiscard]] const std::vector<std::string_view>& GetNames() const { return m_names; }

private:
    std::vector<std::string_view> m_names;
};

}  // namespace vexlor::scanner
