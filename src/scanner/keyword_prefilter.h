#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vexlor::scanner {

// Turns away, with one table lookup, most keywords that cannot equal any of a few upper-case names
// when upper-cased (a-z only). Such a keyword has the length of one of the names and shares the low
// five bits of its first character with that name's first character, as a letter does with its other
// case. Lengths are told apart modulo 32. A keyword it lets through must still be compared.
class KeywordPrefilter {
public:
    void Add(std::string_view name) {
        if (!name.empty()) {
            m_lengthsByFirstChar[IndexOf(name.front())] |= LengthBit(name.size());
        }
    }

    // The keyword must not be empty.
    [[nodiscard]] bool MayEqualAName(std::string_view keyword) const {
        return (m_lengthsByFirstChar[IndexOf(keyword.front())] & LengthBit(keyword.size())) != 0;
    }

private:
    static constexpr unsigned kLowBits = 0x1F;

    static std::size_t IndexOf(char ch) { return static_cast<unsigned char>(ch) & kLowBits; }
    static std::uint32_t LengthBit(std::size_t length) { return std::uint32_t{1} << (length & kLowBits); }

    // Per index of a first character, bit n: some name has a length of n modulo 32 and begins with it.
    std::array<std::uint32_t, kLowBits + 1> m_lengthsByFirstChar{};
};

}  // namespace vexlor::scanner
