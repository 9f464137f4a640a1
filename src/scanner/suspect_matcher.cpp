#include "scanner/suspect_matcher.h"

#include <algorithm>
#include <iterator>

#include "scanner/script_characters.h"

SuspectMatcher::SuspectMatcher(std::string_view suspectList) : m_strList(suspectList) {
    std::size_t previousTab = m_strList.find('\t');
    while (previousTab != std::string_view::npos) {
        const std::size_t nextTab = m_strList.find('\t', previousTab + 1);
        if (nextTab == std::string_view::npos) {
            break;
        }
        m_nNameLengths |= LengthBit(nextTab - previousTab - 1);
        previousTab = nextTab;
    }
}

bool SuspectMatcher::SearchFramed(std::string_view keyword) {
    m_strFramed.assign(1, '\t');
    std::transform(keyword.begin(), keyword.end(), std::back_inserter(m_strFramed), ToScriptUpper);
    m_strFramed += '\t';
    return m_strList.find(m_strFramed) != std::string_view::npos;
}
