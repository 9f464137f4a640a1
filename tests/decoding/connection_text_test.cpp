#include "decoding/connection_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decoding/hex_decode.h"
#include "decoding/ice_cipher.h"
#include "support/ice_test_encryptor.h"

using namespace vexlor::decoding;

namespace {

const std::string kKeyText = "brumtoviskelan";

// Four-character texts whose hexadecimal form encrypts, under the default key, to a block with
// zero bytes at telling places (each test checks them before use).
struct ZeroByteBlock {
    std::string_view text;
    std::vector<std::size_t> zeroPositions;
};
const ZeroByteBlock kZeroFirstBlock{"wDAA", {0}};      // 00 23 ab 9b 0b 62 35 e7
const ZeroByteBlock kZeroInsideBlock{"xEAA", {3}};     // 50 28 21 00 7e 4e f3 03
const ZeroByteBlock kZeroEndingBlock{"gxXA", {6, 7}};  // e3 07 e0 01 b5 55 00 00

std::string UpToFirstZero(const std::string& text) {
    return text.substr(0, std::strlen(text.c_str()));
}

class DecryptConnectionTextTest : public testing::Test {
protected:
    // ECB ciphertext of the hexadecimal form of a text under the default key.
    std::string Encrypt(std::string_view text) const { return m_encryptor.EncryptText(HexEncode(text)); }

    // The text one ciphertext block contributes: its plaintext up to the first zero byte.
    static std::string BlockContribution(std::span<const std::uint8_t, 8> block) {
        IceCipher cipher(3);
        cipher.SetKey(DefaultSchemaKey());
        std::array<char, 9> plainText{};
        cipher.DecryptBlock(block, std::span(reinterpret_cast<std::uint8_t*>(plainText.data()), 8).first<8>());
        return plainText.data();
    }

    static testing::AssertionResult HasZeroBytesAt(const std::string& cipherBlock, const ZeroByteBlock& block) {
        for (const std::size_t position : block.zeroPositions) {
            if (cipherBlock.at(position) != '\0') {
                return testing::AssertionFailure() << block.text << " gives no zero byte at " << position;
            }
        }
        return testing::AssertionSuccess();
    }

    const IceTestEncryptor m_encryptor{3, DefaultSchemaKey()};
};

TEST_F(DecryptConnectionTextTest, RestoresTextsOfEveryLength) {
    const std::string text = "UID=tester;PWD=s3cret;SCH=TRELVO;APP=Vexlor";
    for (std::size_t length = 0; length <= text.size(); ++length) {
        EXPECT_EQ(DecryptConnectionText(Encrypt(text.substr(0, length)), kKeyText), text.substr(0, length));
    }
}

TEST_F(DecryptConnectionTextTest, EmptyOrAllZeroCiphertextGivesTheEmptyText) {
    for (const std::size_t zeros : {0, 1, 7, 8, 20}) {
        EXPECT_EQ(DecryptConnectionText(std::string(zeros, '\0'), kKeyText), "") << zeros << " zero bytes";
    }
}

TEST_F(DecryptConnectionTextTest, ZeroBytesInsideFullBlocksAreCiphertext) {
    for (const ZeroByteBlock& middle : {kZeroFirstBlock, kZeroInsideBlock}) {
        const std::string text = "A=1;" + std::string(middle.text) + ";SCH=S1";
        const std::string cipherText = Encrypt(text);
        ASSERT_TRUE(HasZeroBytesAt(cipherText.substr(8, 8), middle));
        EXPECT_EQ(DecryptConnectionText(cipherText, kKeyText), text);
    }
}

TEST_F(DecryptConnectionTextTest, TrailingZeroPaddingIsIgnored) {
    const std::string text = "UID=a;SCH=B";
    for (const std::size_t padding : {1, 5, 8, 13}) {
        EXPECT_EQ(DecryptConnectionText(Encrypt(text) + std::string(padding, '\0'), kKeyText), text)
            << padding << " bytes of padding";
    }
}

TEST_F(DecryptConnectionTextTest, LastFullBlockEndingInZeroBytesIsKeptWholeBeforePadding) {
    const std::string text = "A=1;" + std::string(kZeroEndingBlock.text);
    const std::string cipherText = Encrypt(text);
    ASSERT_TRUE(HasZeroBytesAt(cipherText.substr(8, 8), kZeroEndingBlock));
    EXPECT_EQ(DecryptConnectionText(cipherText, kKeyText), text);
    EXPECT_EQ(DecryptConnectionText(cipherText + std::string(3, '\0'), kKeyText), text);
}

TEST_F(DecryptConnectionTextTest, ShortFinalPieceIsClosedWithZeroAndKeepsThePreviousBlocksBytes) {
    const std::string fullBlock = Encrypt("A=1;");
    const std::string shortPiece = "\x11\x22\x33";
    std::array<std::uint8_t, 8> lastBlock{0x11, 0x22, 0x33, 0x00};
    std::memcpy(lastBlock.data() + 4, fullBlock.data() + 4, 4);
    std::array<std::uint8_t, 8> firstBlock{};
    std::memcpy(firstBlock.data(), fullBlock.data(), 8);

    const std::string expected = HexDecode(BlockContribution(firstBlock) + BlockContribution(lastBlock));
    EXPECT_EQ(DecryptConnectionText(fullBlock + shortPiece, kKeyText), UpToFirstZero(expected));
}

TEST_F(DecryptConnectionTextTest, ShortPieceAloneFillsTheRestOfTheBlockWithZeroBytes) {
    const std::array<std::uint8_t, 8> block{'a', 'b', 'c', 0, 0, 0, 0, 0};
    EXPECT_EQ(DecryptConnectionText("abc", kKeyText), UpToFirstZero(HexDecode(BlockContribution(block))));
    // A zero byte inside a short final piece ends the piece there.
    EXPECT_EQ(DecryptConnectionText(std::string("abc\0xy", 6), kKeyText), DecryptConnectionText("abc", kKeyText));
}

TEST_F(DecryptConnectionTextTest, ShortFinalPieceStartingWithZeroIsIgnored) {
    const std::string text = "A=1;";
    EXPECT_EQ(DecryptConnectionText(Encrypt(text) + std::string("\0xyz", 4), kKeyText), text);
}

TEST_F(DecryptConnectionTextTest, DecryptedBlockContributesItsBytesBeforeTheFirstZero) {
    using namespace std::string_literals;
    // Three blocks of eight bytes and a short last one: the third starts with a zero byte.
    const std::string hexBlocks = "4142\0xyz"s + "43444546" + "\0"s + "6789abc" + "4748";
    EXPECT_EQ(DecryptConnectionText(m_encryptor.EncryptText(hexBlocks), kKeyText), "ABCDEFGH");
}

TEST_F(DecryptConnectionTextTest, DecodedZeroByteEndsTheText) {
    EXPECT_EQ(DecryptConnectionText(m_encryptor.EncryptText("41004243"), kKeyText), "A");
}

TEST_F(DecryptConnectionTextTest, KeyIsTheFirst24CharactersOfTheKeyTextCompletedWithZeroBytes) {
    const std::string longKeyText = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::vector<std::uint8_t> key(longKeyText.begin(), longKeyText.begin() + 24);
    const std::string cipherText = IceTestEncryptor(3, key).EncryptText(HexEncode("UID=x"));
    EXPECT_EQ(DecryptConnectionText(cipherText, longKeyText), "UID=x");
    EXPECT_EQ(DecryptConnectionText(cipherText, longKeyText.substr(0, 24) + "!"), "UID=x");

    // The default key text is used as its 14 letters and 10 zero bytes; a zero ends the key text.
    const std::string defaultCipherText = Encrypt("UID=y");
    EXPECT_EQ(DecryptConnectionText(defaultCipherText, kKeyText), "UID=y");
    EXPECT_EQ(DecryptConnectionText(defaultCipherText, kKeyText + std::string("\0junk", 5)), "UID=y");
    EXPECT_NE(DecryptConnectionText(defaultCipherText, kKeyText + "x"), "UID=y");
}

}  // namespace
