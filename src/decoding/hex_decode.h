#pragma once

#include <string>

namespace vexlor::decoding {

// Decodes lowercase hexadecimal text two digits to a byte. A character outside "0123456789abcdef"
// (uppercase letters among them) counts as -1, a missing last low digit as 0, and each byte is
// (16 * high + low) modulo 256, so every text decodes.
std::string HexDecode(const std::string& hexText);

}  // namespace vexlor::decoding
