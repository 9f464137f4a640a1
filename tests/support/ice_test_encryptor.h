#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Encryption with the published ICE rules, for tests only (the product only decrypts). Written
// apart from the product's cipher, computing S-box outputs on the fly, so that each checks the other.
class IceTestEncryptor {
public:
    // Level below 1: the 8-round Thin-ICE with an 8-byte key; level n: 16n rounds, 8n key bytes.
    IceTestEncryptor(int level, std::span<const std::uint8_t> key);

    std::array<std::uint8_t, 8> EncryptBlock(std::span<const std::uint8_t, 8> plainText) const;
    // Encrypts the text block by block (no chaining), the last block completed with zero bytes.
    std::string EncryptText(std::string_view plainText) const;

private:
    std::vector<std::array<std::uint32_t, 3>> m_subkeys;
};

// The program's default key text, which the test schema files are encrypted with.
inline constexpr std::string_view kDefaultKeyText = "brumtoviskelan";

// The 24 key bytes of the default key text: its 14 letters, then 10 zero bytes.
std::vector<std::uint8_t> DefaultSchemaKey();

// "4a6b" -> {0x4a, 0x6b}.
std::vector<std::uint8_t> BytesFromHex(std::string_view hex);
// {0x4a, 0x6b} -> "4a6b" (lowercase).
std::string HexEncode(std::string_view bytes);
// A connection string as a schema file holds it: two leading characters, then the ICE-3
// ciphertext of its hexadecimal text under the default key.
std::string SchemaFileContents(std::string_view connectionString, std::string_view leadingCharacters = "XX");
