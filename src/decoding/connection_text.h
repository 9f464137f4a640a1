#pragma once

#include <string>

namespace vexlor::decoding {

// Decrypts the ICE-3 ciphertext of a schema file (without its two leading characters) and decodes
// the hexadecimal text inside, giving the connection string up to its first zero byte.
// The key is the first 24 bytes of the key text (up to its first zero), completed with zero bytes.
//
// Each full 8-byte piece of the ciphertext is decrypted as it stands, zero bytes included. The text
// ends where only zero bytes remain (padding). A final piece of fewer than 8 bytes is taken up to its
// first zero byte and closed with a zero byte; the positions after that keep the previous piece's
// bytes (zero when there was none), and a final piece that starts with a zero byte is ignored.
// Each decrypted block contributes its bytes up to its first zero byte.
std::string DecryptConnectionText(const std::string& cipherText, const std::string& keyText);

}  // namespace vexlor::decoding
