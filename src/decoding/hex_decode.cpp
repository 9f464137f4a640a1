/*
 * Decodes hexadecimal text in pairs without ever rejecting input, since invalid digits take part
 * in the arithmetic as -1.
 */
#include "decoding/hex_decode.h"

#include <string_view>

namespace vexlor::decoding {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

int DigitValue(char digit) {
    const std::size_t position = kHexDigits.find(digit);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

}  // namespace

std::string HexDecode(const std::string& hexText) {
    std::string decoded;
    decoded.reserve(hexText.size() / 2 + 1);
    for (std::size_t i = 0; i < hexText.size(); i += 2) {
        const int high = DigitValue(hexText[i]);
        const int low = i + 1 < hexText.size() ? DigitValue(hexText[i + 1]) : 0;
        // "4a" gives 16 * 4 + 10 = 74, a lone "4" gives 64, and "g0" gives -16, which wraps to
        // 240.
        decoded.push_back(static_cast<char>(static_cast<unsigned char>(16 * high + low)));
    }
    return decoded;
}

}  // namespace vexlor::decoding
