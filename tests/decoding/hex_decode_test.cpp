#include "decoding/hex_decode.h"

#include <gtest/gtest.h>

#include "support/ice_test_encryptor.h"

using namespace vexlor::decoding;

namespace {

struct HexCase {
    std::string hexText;
    std::string decoded;
};

void PrintTo(const HexCase& hexCase, std::ostream* out) {
    *out << '"' << hexCase.hexText << '"';
}

class HexDecodeTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexDecodeTest, DecodesDigitPairs) {
    EXPECT_EQ(HexDecode(GetParam().hexText), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexDecodeTest,
                         testing::Values(HexCase{"", ""}, HexCase{"4a", "J"},
                                         // Uppercase A is no digit: 16 * 4 - 1 = 0x3f.
                                         HexCase{"4A", "?"},
                                         // An odd length takes 0 as the missing low digit.
                                         HexCase{"616", "\x61\x60"},
                                         // A bad high digit: 16 * (-1) + 0 = -16, i.e. 0xf0.
                                         HexCase{"g0", "\xf0"},
                                         // Two bad digits: -17, i.e. 0xef.
                                         HexCase{"zz", "\xef"},
                                         // A zero byte is decoded like any other.
                                         HexCase{"410042", std::string("A\0B", 3)},
                                         HexCase{"ff00", std::string("\xff\0", 2)}));

TEST(HexDecodeTest, ReversesLowercaseEncodingOfEveryByte) {
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte) {
        allBytes.push_back(static_cast<char>(byte));
    }
    EXPECT_EQ(HexDecode(HexEncode(allBytes)), allBytes);
}

}  // namespace
