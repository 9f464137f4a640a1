#pragma once

#include <cstdint>
#include <span>

namespace mkmdb {

// RC4 applied in place; encrypting and decrypting are the same operation.
void ApplyRc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace mkmdb
