#pragma once

#include <cstdint>
#include <span>

namespace vexlor::mkmdb {

// RC4 applied in place; encrypting and decrypting are the same operation. Kept apart from the reader's copy
// (src/platform/dao/jet/rc4.h) so that the writer stays an independent check of the reader.
void ApplyRc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace vexlor::mkmdb
