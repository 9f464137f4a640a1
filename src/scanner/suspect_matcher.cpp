#include "scanner/suspect_matcher.h"

#include <algorithm>

#include "scanner/script_characters.h"

SuspectMatcher::SuspectMatcher(std::string_view suspectList) {
    std::size_t previousTab = suspectList.find('\t');
    while (previousTab != std::string_view::npos) {
        const std::size_t nextTab = suspectList.find('\t', previousTab + 1);
        if (nextTab == std::string_view::npos) {
            break;
        }
        m_names.push_back(suspectList.substr(previousTab + 1, nextTab - previousTab - 1));
        previousTab = nextTab;
    }
}

bool SuspectMatcher::Matches(std::string_view keyword) const {
    return std::ranges::any_of(m_names, [keyword](std::string_view name) { return EqualsUpperCased(keyword, name); });
}
