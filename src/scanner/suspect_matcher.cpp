/*
 * Cuts the suspect list at its tabs into views of the caller's text, then compares a keyword with
 * them in list order.
 */
#include "scanner/suspect_matcher.h"

#include <algorithm>

#include "scanner/script_characters.h"

namespace vexlor::scanner {

SuspectMatcher::SuspectMatcher(std::string_view suspectList) {
    std::size_t previousTab = suspectList.find('\t');
    while (previousTab != std::string_view::npos) {
        const std::size_t nextTab = suspectList.find('\t', previousTab + 1);
        if (nextTab == std::string_view::npos) {
            break;
        }
        m_names.push_back(suspectList.substr(previousTab + 1, nextTab - previousTab - 1));
        // A closing tab also opens the next name: "\tAB\tCD\t" yields AB and CD.
        previousTab = nextTab;
    }
}

std::string_view SuspectMatcher::MatchingName(std::string_view keyword) const {
    const auto name = std::ranges::find_if(
        m_names, [keyword](std::string_view candidate) { return EqualsUpperCased(keyword, candidate); });
    // Two adjacent tabs store an empty name, which reads as no match here.
    return name == m_names.end() ? std::string_view() : *name;
}

}  // namespace vexlor::scanner
