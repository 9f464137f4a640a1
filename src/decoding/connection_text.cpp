/*
 * Turns ciphertext into a connection string in two stages: blocks are decrypted one by one into
 * hexadecimal text, which is then decoded as a whole. LoadPiece drives the loop by reporting how
 * many characters it consumed, with 0 as the end. The block buffers persist between rounds, and
 * the handling of a short last piece depends on that.
 */
#include "decoding/connection_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "decoding/hex_decode.h"
#include "decoding/ice_cipher.h"
#include "platform/framework/secure_erase.h"

namespace vexlor::decoding {

using framework::SecureErase;

namespace {

constexpr int kSchemaCipherLevel = 3;
constexpr std::size_t kBlockSize = 8;
// Twice the block size, so the bytes behind a full block stay zero and end the decrypted text when
// it is read as a C string.
constexpr std::size_t kBlockBufferSize = 16;
// Must match the cipher's KeySize() for level 3, which is 8 * 3 = 24; SetKey throws on any other
// length.
constexpr std::size_t kKeySize = 24;

using BlockBuffer = std::array<std::uint8_t, kBlockBufferSize>;

// The key bytes: the key text up to its first zero character, at most 24 bytes, zero-filled.
class SchemaKey {
public:
    explicit SchemaKey(const std::string& keyText) {
        const std::size_t length = std::min(std::strlen(keyText.c_str()), kKeySize);
        std::copy_n(keyText.begin(), length, m_bytes.begin());
    }
    ~SchemaKey() { SecureErase(m_bytes.data(), m_bytes.size()); }
    SchemaKey(const SchemaKey&) = delete;
    SchemaKey& operator=(const SchemaKey&) = delete;

    std::span<const std::uint8_t> Bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, kKeySize> m_bytes{};
};

bool OnlyZeroBytesFrom(const std::string& text, std::size_t position) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(position), text.end(),
                       [](char c) { return c == '\0'; });
}

// Writes the next piece of the ciphertext into the block buffer and returns how many characters
// it took, or 0 when the ciphertext ends here.
std::size_t LoadPiece(const std::string& cipherText, std::size_t position, BlockBuffer& block) {
    const std::size_t remaining = cipherText.size() - position;
    // Also true when position has reached the end, which is how the loop stops after a last full
    // piece.
    if (OnlyZeroBytesFrom(cipherText, position)) {
        return 0;
    }
    if (remaining >= kBlockSize) {
        std::copy_n(cipherText.begin() + static_cast<std::ptrdiff_t>(position), kBlockSize, block.begin());
        return kBlockSize;
    }
    const std::size_t length = std::strlen(cipherText.c_str() + position);
    if (length == 0) {
        return 0;
    }
    std::copy_n(cipherText.begin() + static_cast<std::ptrdiff_t>(position), length, block.begin());
    // With 11 characters, the second piece fills bytes 0 to 2, sets byte 3 to zero and leaves
    // bytes 4 to 7 from the first piece.
    block[length] = 0;
    // Returning the whole remainder, not just the length copied, moves the position to the end so
    // that the next call returns 0.
    return remaining;
}

}  // namespace

std::string DecryptConnectionText(const std::string& cipherText, const std::string& keyText) {
    IceCipher cipher(kSchemaCipherLevel);
    {
        const SchemaKey key(keyText);
        cipher.SetKey(key.Bytes());
    }
    BlockBuffer cipherBlock{};
    BlockBuffer plainBlock{};
    std::string hexText;
    std::size_t position = 0;
    while (const std::size_t taken = LoadPiece(cipherText, position, cipherBlock)) {
        position += taken;
        cipher.DecryptBlock(std::span(cipherBlock).first<kBlockSize>(), std::span(plainBlock).first<kBlockSize>());
        hexText.append(reinterpret_cast<const char*>(plainBlock.data()));
    }
    std::string decoded = HexDecode(hexText);
    decoded.resize(std::strlen(decoded.c_str()));
    return decoded;
}

}  // namespace vexlor::decoding
