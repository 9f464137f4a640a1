/*
 * Implements the decrypting side of the ICE block cipher. The constructor fixes the number of
 * rounds and sizes the key schedule, SetKey fills that schedule from the key, and DecryptBlock
 * runs through it backwards. SetKey must therefore come before the first DecryptBlock, which does
 * not check for it. Key words and schedule are erased after use.
 */
#include "decoding/ice_cipher.h"

#include <cstring>
#include <stdexcept>

#include "decoding/ice_sboxes.h"
#include "platform/framework/secure_erase.h"

namespace vexlor::decoding {

using framework::SecureErase;

namespace {

constexpr int kThinIceRounds = 8;
constexpr int kRoundsPerLevel = 16;
constexpr int kKeyBytesPerLevel = 8;
// First half for the leading subkeys of each key part, second half for the trailing ones.
constexpr int kKeyRotation[16] = {0, 1, 2, 3, 2, 1, 3, 0, 1, 3, 2, 0, 3, 1, 0, 2};

// The round function: expands the half-block to two 20-bit values, swaps bits under the third
// subkey word, mixes in the first two and looks the result up in the four S-boxes.
std::uint32_t RoundFunction(std::uint32_t value, const std::array<std::uint32_t, 3>& subkey) {
    // Bits 0, 1, 8, 9, 16, 17, 24 and 25 of the value are used twice, which stretches 32 bits to
    // two times 20.
    const std::uint32_t left = ((value >> 16) & 0x3ff) | (((value >> 14) | (value << 18)) & 0xffc00);
    const std::uint32_t right = (value & 0x3ff) | ((value << 2) & 0xffc00);
    // Where a bit of the third word is 1, the XOR below exchanges that bit between left and right;
    // where it is 0, both keep theirs.
    const std::uint32_t swapped = subkey[2] & (left ^ right);
    const std::uint32_t mixedLeft = left ^ swapped ^ subkey[0];
    const std::uint32_t mixedRight = right ^ swapped ^ subkey[1];
    const IceSboxTables& sboxes = IceSboxes();
    // Each index stays within 0 to 1023 because the halves and the subkey words have no bits above
    // the twentieth.
    return sboxes[0][mixedLeft >> 10] | sboxes[1][mixedLeft & 0x3ff] | sboxes[2][mixedRight >> 10] |
           sboxes[3][mixedRight & 0x3ff];
}

std::uint32_t ReadBigEndian(std::span<const std::uint8_t, 4> bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void WriteBigEndian(std::uint32_t value, std::span<std::uint8_t, 4> bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

}  // namespace

// Level 3 gives 48 rounds and a 24-byte key; a level below 1 gives 8 rounds and an 8-byte key. The
// schedule is sized from m_rounds, so the class must declare m_rounds before it.
IceCipher::IceCipher(int level)
    : m_level(level < 1 ? 1 : level),
      m_rounds(level < 1 ? kThinIceRounds : kRoundsPerLevel * level),
      m_keySchedule(static_cast<std::size_t>(m_rounds)) {
    IceSboxes();  // the first cipher of the process computes the tables
}

IceCipher::~IceCipher() {
    SecureErase(m_keySchedule.data(), m_keySchedule.size() * sizeof(Subkey));
    m_level = 0;
    m_rounds = 0;
}

std::size_t IceCipher::KeySize() const {
    return static_cast<std::size_t>(kKeyBytesPerLevel) * static_cast<std::size_t>(m_level);
}

void IceCipher::SetKey(std::span<const std::uint8_t> key) {
    if (key.size() != KeySize()) {
        throw std::invalid_argument("ICE key of the wrong size");
    }
    const std::span<const int, 8> firstHalf(kKeyRotation, 8);
    const std::span<const int, 8> secondHalf(kKeyRotation + 8, 8);
    for (int part = 0; part < m_level; ++part) {
        KeyWords keyWords{};
        for (int j = 0; j < 4; ++j) {
            const auto byte = static_cast<std::size_t>(kKeyBytesPerLevel) * static_cast<std::size_t>(part) +
                              2 * static_cast<std::size_t>(j);
            // The words are stored in reverse: the first two key bytes, high byte first, land in
            // keyWords[3].
            keyWords[3 - j] = static_cast<std::uint16_t>(key[byte] << 8 | key[byte + 1]);
        }
        BuildSubkeys(keyWords, 8 * part, firstHalf);
        if (m_rounds != kThinIceRounds) {
            // The schedule fills from both ends: with 48 rounds, part 0 writes subkeys 0-7 and
            // 40-47, part 1 8-15 and 32-39, part 2 16-23 and 24-31. This call continues from the
            // key words as the first one left them, so the two cannot change places.
            BuildSubkeys(keyWords, m_rounds - 8 - 8 * part, secondHalf);
        }
        SecureErase(keyWords.data(), sizeof keyWords);
    }
}

void IceCipher::BuildSubkeys(KeyWords& keyWords, int firstSubkey, std::span<const int, 8> rotation) {
    for (int i = 0; i < 8; ++i) {
        Subkey& subkey = m_keySchedule[static_cast<std::size_t>(firstSubkey) + static_cast<std::size_t>(i)];
        // Clearing matters when a key is set again, because old bits would otherwise be shifted
        // above the twentieth bit and spoil the table indexes.
        subkey = {};
        // Fifteen steps of four bits, dealt in turn to three words, give each word exactly 20
        // bits.
        for (int step = 0; step < 15; ++step) {
            std::uint32_t& word = subkey[step % 3];
            for (int k = 0; k < 4; ++k) {
                std::uint16_t& keyWord = keyWords[(rotation[i] + k) & 3];
                const unsigned bit = keyWord & 1u;
                word = (word << 1) | bit;
                // The bit taken returns inverted at the top: 0x0001 yields 1 and becomes 0x0000,
                // while 0x0000 yields 0 and becomes 0x8000.
                keyWord = static_cast<std::uint16_t>((keyWord >> 1) | ((bit ^ 1u) << 15));
            }
        }
    }
}

void IceCipher::DecryptBlock(std::span<const std::uint8_t, 8> cipherText, std::span<std::uint8_t, 8> plainText) const {
    std::uint32_t left = ReadBigEndian(cipherText.first<4>());
    std::uint32_t right = ReadBigEndian(cipherText.last<4>());
    // Each pass undoes two rounds, so the count must be even; the last pass uses subkeys 1 and 0.
    for (int i = m_rounds - 1; i > 0; i -= 2) {
        left ^= RoundFunction(right, m_keySchedule[static_cast<std::size_t>(i)]);
        right ^= RoundFunction(left, m_keySchedule[static_cast<std::size_t>(i - 1)]);
    }
    // The halves are written in swapped order, as the cipher requires after its last round. Both
    // inputs were read beforehand, so the two spans may be the same memory.
    WriteBigEndian(right, plainText.first<4>());
    WriteBigEndian(left, plainText.last<4>());
}

}  // namespace vexlor::decoding
