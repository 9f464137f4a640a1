#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Tells whether a statement keyword is named in a suspect list: tab + upper-cased keyword + tab must
// occur in the list. Keywords whose length no name in the list has are turned away without a search.
class SuspectMatcher {
public:
    // The list is viewed, not copied; it must not change while the matcher is in use.
    explicit SuspectMatcher(std::string_view suspectList);

    bool Matches(std::string_view keyword) {
        // A keyword holds no tab, so a match lies wholly between two neighbouring tabs of the list.
        return (m_nNameLengths & LengthBit(keyword.size())) != 0 && SearchFramed(keyword);
    }

private:
    static std::uint64_t LengthBit(std::size_t length) { return std::uint64_t{1} << (length < 63 ? length : 63); }
    bool SearchFramed(std::string_view keyword);

    std::string_view m_strList;
    std::uint64_t m_nNameLengths = 0;  // bit n: some name between two tabs has n characters (63: 63 or more)
    std::string m_strFramed;           // reused for tab + keyword + tab
};
