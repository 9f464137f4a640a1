#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vexlor::decoding {

// The published ICE block cipher (64-bit blocks, Feistel structure), decryption direction only.
// Level n >= 1 runs 16n rounds keyed with 8n bytes; a level below 1 is the 8-round Thin-ICE,
// keyed with 8 bytes (its level reads 1).
class IceCipher {
public:
    explicit IceCipher(int level);
    // Wipes the key schedule before releasing it.
    ~IceCipher();
    IceCipher(const IceCipher&) = delete;
    IceCipher& operator=(const IceCipher&) = delete;

    int Level() const { return m_level; }
    int RoundCount() const { return m_rounds; }
    // Bytes SetKey expects: 8 per level.
    std::size_t KeySize() const;

    // Fills the key schedule; throws std::invalid_argument unless the key has KeySize() bytes.
    void SetKey(std::span<const std::uint8_t> key);
    void DecryptBlock(std::span<const std::uint8_t, 8> cipherText, std::span<std::uint8_t, 8> plainText) const;

private:
    using Subkey = std::array<std::uint32_t, 3>;
    using KeyWords = std::array<std::uint16_t, 4>;

    // Builds eight subkeys from firstSubkey on, taking key bits by the given rotation schedule;
    // the key words are left rotated for the next eight.
    void BuildSubkeys(KeyWords& keyWords, int firstSubkey, std::span<const int, 8> rotation);

    std::int32_t m_level;
    std::int32_t m_rounds;
    std::vector<Subkey> m_keySchedule;
};

}  // namespace vexlor::decoding
