#pragma once

#include <cstdint>
#include <span>

namespace vexlor::dao::jet {

// The RC4 stream cipher, which Jet applies to the header of page 0 and, in encrypted files, to every
// other page. Encrypting and decrypting are the same operation, done in place. The writer in tools/mkmdb
// keeps its own copy on purpose: a fault shared by writer and reader would cancel out in the tests.
void Rc4Apply(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace vexlor::dao::jet
