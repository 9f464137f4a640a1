#include "decoding/ice_cipher.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>

#include "decoding/ice_sboxes.h"
#include "support/ice_test_encryptor.h"

using namespace vexlor::decoding;

namespace {

std::string AsHex(std::span<const std::uint8_t> bytes) {
    return HexEncode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string HexOfText(std::string_view text) {
    return HexEncode(text);
}

struct KnownAnswer {
    int level;
    std::string keyHex;
    std::string plainHex;
    std::string cipherHex;
};

// Test names and failure messages show the level and the plain text, not the struct's bytes (pointers
// among them) nor the key.
void PrintTo(const KnownAnswer& answer, std::ostream* out) {
    *out << "level " << answer.level << " plain " << answer.plainHex;
}

const std::string kDefaultKeyHex = HexOfText(std::string("brumtoviskelan") + std::string(10, '\0'));

const KnownAnswer kKnownAnswers[] = {
    {0, "deadbeef01234567", "fedcba9876543210", "de240d83a00a9cc0"},
    {1, "deadbeef01234567", "fedcba9876543210", "7d6ef1ef30d47a96"},
    {2, "00112233445566778899aabbccddeeff", "fedcba9876543210", "f94840d86972f21c"},
    {3, kDefaultKeyHex, HexOfText("01234567"), "91a91d9fa7bded61"},
    {3, kDefaultKeyHex, HexOfText("89abcdef"), "0369a8b83d130725"},
};

class IceKnownAnswerTest : public testing::TestWithParam<KnownAnswer> {};

TEST_P(IceKnownAnswerTest, DecryptsThePublishedCiphertext) {
    const KnownAnswer& answer = GetParam();
    IceCipher cipher(answer.level);
    cipher.SetKey(BytesFromHex(answer.keyHex));
    const std::vector<std::uint8_t> cipherText = BytesFromHex(answer.cipherHex);
    std::array<std::uint8_t, 8> plainText{};
    cipher.DecryptBlock(std::span<const std::uint8_t, 8>(cipherText.data(), 8), plainText);
    EXPECT_EQ(AsHex(plainText), answer.plainHex);
}

TEST_P(IceKnownAnswerTest, TestEncryptorGivesThePublishedCiphertext) {
    const KnownAnswer& answer = GetParam();
    const std::vector<std::uint8_t> plainText = BytesFromHex(answer.plainHex);
    const IceTestEncryptor encryptor(answer.level, BytesFromHex(answer.keyHex));
    EXPECT_EQ(AsHex(encryptor.EncryptBlock(std::span<const std::uint8_t, 8>(plainText.data(), 8))), answer.cipherHex);
}

INSTANTIATE_TEST_SUITE_P(PublishedAnswers, IceKnownAnswerTest, testing::ValuesIn(kKnownAnswers));

class IceRoundTripTest : public testing::TestWithParam<int> {};

TEST_P(IceRoundTripTest, DecryptionUndoesEncryptionForRandomKeysAndBlocks) {
    const int level = GetParam();
    std::mt19937 random(static_cast<unsigned>(level + 1000));
    auto randomByte = [&random] { return static_cast<std::uint8_t>(random() & 0xff); };
    for (int keyNumber = 0; keyNumber < 4; ++keyNumber) {
        IceCipher cipher(level);
        std::vector<std::uint8_t> key(cipher.KeySize());
        std::generate(key.begin(), key.end(), randomByte);
        cipher.SetKey(key);
        const IceTestEncryptor encryptor(level, key);
        for (int blockNumber = 0; blockNumber < 16; ++blockNumber) {
            std::array<std::uint8_t, 8> plainText{};
            std::generate(plainText.begin(), plainText.end(), randomByte);
            const std::array<std::uint8_t, 8> cipherText = encryptor.EncryptBlock(plainText);
            std::array<std::uint8_t, 8> decrypted{};
            cipher.DecryptBlock(cipherText, decrypted);
            ASSERT_EQ(decrypted, plainText) << "level " << level << ", key " << AsHex(key);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, IceRoundTripTest, testing::Values(0, 1, 2, 3, 4));

TEST(IceCipherTest, LevelsBelowOneAreThinIceWithEightRounds) {
    for (const int level : {-7, 0}) {
        const IceCipher cipher(level);
        EXPECT_EQ(cipher.Level(), 1);
        EXPECT_EQ(cipher.RoundCount(), 8);
        EXPECT_EQ(cipher.KeySize(), 8u);
    }
    const IceCipher ice3(3);
    EXPECT_EQ(ice3.Level(), 3);
    EXPECT_EQ(ice3.RoundCount(), 48);
    EXPECT_EQ(ice3.KeySize(), 24u);
}

TEST(IceCipherTest, RefusesAKeyOfTheWrongSize) {
    IceCipher cipher(3);
    EXPECT_THROW(cipher.SetKey(std::vector<std::uint8_t>(23)), std::invalid_argument);
    EXPECT_THROW(cipher.SetKey(std::vector<std::uint8_t>(25)), std::invalid_argument);
}

TEST(IceSboxTest, TablesAreComputedOnceForAllCiphers) {
    const IceCipher first(3);
    const IceSboxTables* tables = &IceSboxes();
    const IceCipher second(1);
    EXPECT_EQ(&IceSboxes(), tables);
}

TEST(IceSboxTest, EveryRowOfEveryBoxIsAPermutation) {
    const IceSboxTables& tables = IceSboxes();
    for (std::size_t box = 0; box < 4; ++box) {
        for (unsigned row = 0; row < 4; ++row) {
            std::set<std::uint32_t> values;
            for (unsigned column = 0; column < 256; ++column) {
                values.insert(tables[box][(row & 1) | (column << 1) | ((row & 2) << 8)]);
            }
            EXPECT_EQ(values.size(), 256u) << "box " << box << ", row " << row;
        }
    }
}

TEST(IceSboxTest, EntriesFollowTheSeventhPowerAndThePermutation) {
    // Box 0, row 0 (modulus 333, XOR 0x83): column 0x81 gives 2^7 = 0x80 and column 0x80 gives
    // 3^7 = 0xff, both placed at bits 24 to 31 before the permutation.
    EXPECT_EQ(IceSboxes()[0][0x81 << 1], 0x80000000u);
    EXPECT_EQ(IceSboxes()[0][0x80 << 1], 0x82141842u);
}

}  // namespace
