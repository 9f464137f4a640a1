/*
 * Encrypts text with the ICE cipher and builds schema file contents for the tests. The constructor
 * turns each 8-byte key part into subkeys through a KeyRegister; EncryptBlock then mixes the two
 * halves of a block through Round, two subkeys at a time. Round gets its values from SboxOutput,
 * which computes them by GF(2^8) arithmetic. SchemaFileContents puts the steps together: hex text,
 * encryption, then the unencrypted leading characters in front.
 */
#include "support/ice_test_encryptor.h"

#include <stdexcept>

namespace {

struct SboxRow {
    unsigned modulus;
    unsigned xorValue;
};

// Indexed by S-box, then by row. Each modulus lies between 256 and 511, so its bit 8 is set, which
// the reduction in SeventhPower relies on.
constexpr SboxRow kRows[4][4] = {
    {{333, 0x83}, {313, 0x85}, {505, 0x9b}, {369, 0xcd}},
    {{379, 0xcc}, {375, 0xa7}, {319, 0xad}, {391, 0x41}},
    {{361, 0x4b}, {445, 0x2e}, {451, 0xd4}, {397, 0x33}},
    {{397, 0xea}, {425, 0xcb}, {395, 0x2e}, {505, 0x04}},
};

// Target bit of each input bit of the P-box, read off the published masks.
constexpr int kPboxTarget[32] = {0, 7, 10, 13, 19, 21, 24, 30, 3, 5, 8,  14, 16, 23, 26, 29,
                                 2, 4, 9,  15, 17, 22, 27, 28, 1, 6, 11, 12, 18, 20, 25, 31};

// The key word that NextSubkey reads first: entries 0 to 7 for a key part's first eight subkeys, 8
// to 15 for its second eight.
constexpr int kRotation[16] = {0, 1, 2, 3, 2, 1, 3, 0, 1, 3, 2, 0, 3, 1, 0, 2};

// x^7 in GF(2^8) by seven repeated multiplications.
unsigned SeventhPower(unsigned x, unsigned modulus) {
    auto multiply = [modulus](unsigned a, unsigned b) {
        unsigned product = 0;
        for (; b != 0; b >>= 1) {
            if (b & 1) {
                product ^= a;
            }
            a <<= 1;
            // Bit 8 means that a has outgrown a byte, and the XOR clears it: with modulus 333
            // (0x14d), 0x80 doubles to 0x100 and becomes 0x4d.
            if (a & 0x100) {
                a ^= modulus;
            }
        }
        return product;
    };
    unsigned power = 1;
    for (int i = 0; i < 7; ++i) {
        power = multiply(power, x);
    }
    return power;
}

// Bits 0 and 9 of the 10-bit input pick the row, bits 1 to 8 are the value: 0x201 means row 3,
// value 0. Before the permutation, box 0 fills the highest byte and box 3 the lowest.
std::uint32_t SboxOutput(int box, std::uint32_t input) {
    const SboxRow& row = kRows[box][(input & 1) | ((input >> 8) & 2)];
    const std::uint32_t value = SeventhPower(((input >> 1) & 0xff) ^ row.xorValue, row.modulus) << (24 - 8 * box);
    std::uint32_t permuted = 0;
    for (int bit = 0; bit < 32; ++bit) {
        permuted |= ((value >> bit) & 1u) << kPboxTarget[bit];
    }
    return permuted;
}

// Expands v to four 10-bit groups starting at bits 24, 16, 8 and 0; neighbours share two bits, and
// the top group wraps round to bits 0 and 1. Where k[2] has a 1, sw exchanges the bits of tl and
// tr.
std::uint32_t Round(std::uint32_t v, const std::array<std::uint32_t, 3>& k) {
    const std::uint32_t tl = ((v >> 16) & 0x3ff) | (((v >> 14) | (v << 18)) & 0xffc00);
    const std::uint32_t tr = (v & 0x3ff) | ((v << 2) & 0xffc00);
    const std::uint32_t sw = k[2] & (tl ^ tr);
    const std::uint32_t al = tl ^ sw ^ k[0];
    const std::uint32_t ar = tr ^ sw ^ k[1];
    // kPboxTarget is a permutation, so the four boxes set different bits and OR loses nothing.
    return SboxOutput(0, al >> 10) | SboxOutput(1, al & 0x3ff) | SboxOutput(2, ar >> 10) | SboxOutput(3, ar & 0x3ff);
}

// The four 16-bit key words of one key part, handing out their bits as the schedule consumes them.
class KeyRegister {
public:
    explicit KeyRegister(std::span<const std::uint8_t> part) {
        for (int j = 0; j < 4; ++j) {
            m_words[3 - j] = static_cast<std::uint16_t>(part[2 * j] << 8 | part[2 * j + 1]);
        }
    }

    // Draws 60 bits, 20 for each of the three values, and changes the words, so the order of calls
    // matters. Each bit read returns inverted at the top of its word: 0x0000 yields 0 and becomes
    // 0x8000.
    std::array<std::uint32_t, 3> NextSubkey(int rotation) {
        std::array<std::uint32_t, 3> subkey{};
        for (int step = 0; step < 15; ++step) {
            for (int k = 0; k < 4; ++k) {
                std::uint16_t& word = m_words[(rotation + k) & 3];
                const unsigned bit = word & 1u;
                subkey[step % 3] = subkey[step % 3] << 1 | bit;
                word = static_cast<std::uint16_t>(word >> 1 | (bit ^ 1u) << 15);
            }
        }
        return subkey;
    }

private:
    std::array<std::uint16_t, 4> m_words{};
};

}  // namespace

IceTestEncryptor::IceTestEncryptor(int level, std::span<const std::uint8_t> key) {
    const bool thin = level < 1;
    const std::size_t parts = thin ? 1 : static_cast<std::size_t>(level);
    const std::size_t rounds = thin ? 8 : 16 * parts;
    if (key.size() != 8 * parts) {
        throw std::invalid_argument("test key of the wrong size");
    }
    m_subkeys.resize(rounds);
    for (std::size_t part = 0; part < parts; ++part) {
        KeyRegister keyRegister(key.subspan(8 * part, 8));
        for (std::size_t i = 0; i < 8; ++i) {
            m_subkeys[8 * part + i] = keyRegister.NextSubkey(kRotation[i]);
        }
        for (std::size_t i = 0; !thin && i < 8; ++i) {
            // Goes on from the register state the first loop left. The parts nest: at level 2,
            // part 0 fills 0 to 7 and 24 to 31, part 1 fills 8 to 15 and 16 to 23.
            m_subkeys[rounds - 8 - 8 * part + i] = keyRegister.NextSubkey(kRotation[8 + i]);
        }
    }
}

std::array<std::uint8_t, 8> IceTestEncryptor::EncryptBlock(std::span<const std::uint8_t, 8> plainText) const {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (int i = 0; i < 4; ++i) {
        left = left << 8 | plainText[i];
        right = right << 8 | plainText[4 + i];
    }
    for (std::size_t i = 0; i < m_subkeys.size(); i += 2) {
        left ^= Round(right, m_subkeys[i]);
        right ^= Round(left, m_subkeys[i + 1]);
    }
    std::array<std::uint8_t, 8> cipherText{};
    for (int i = 0; i < 4; ++i) {
        cipherText[i] = static_cast<std::uint8_t>(right >> (24 - 8 * i));
        cipherText[4 + i] = static_cast<std::uint8_t>(left >> (24 - 8 * i));
    }
    return cipherText;
}

std::string IceTestEncryptor::EncryptText(std::string_view plainText) const {
    std::string cipherText;
    for (std::size_t start = 0; start < plainText.size(); start += 8) {
        // A fresh zeroed block supplies the padding: 10 characters give 16 bytes, an empty text
        // gives none.
        std::array<std::uint8_t, 8> block{};
        plainText.substr(start, 8).copy(reinterpret_cast<char*>(block.data()), 8);
        const auto encrypted = EncryptBlock(block);
        cipherText.append(encrypted.begin(), encrypted.end());
    }
    return cipherText;
}

std::vector<std::uint8_t> DefaultSchemaKey() {
    std::vector<std::uint8_t> key(24, 0);
    std::copy(kDefaultKeyText.begin(), kDefaultKeyText.end(), key.begin());
    return key;
}

std::vector<std::uint8_t> BytesFromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    // A single digit left at the end is dropped: "4a6" gives {0x4a}.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::string HexEncode(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would otherwise give a wrong index.
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xf]);
    }
    return hex;
}

std::string SchemaFileContents(std::string_view connectionString, std::string_view leadingCharacters) {
    // Five bytes become 10 hex digits, then 16 bytes of ciphertext, 18 with two leading
    // characters.
    return std::string(leadingCharacters) +
           IceTestEncryptor(3, DefaultSchemaKey()).EncryptText(HexEncode(connectionString));
}
