#pragma once

#include <array>
#include <cstdint>

namespace vexlor::decoding {

// The four ICE S-boxes with the P-box permutation folded in: entry i of box k holds the round
// function's output bits for the 10-bit input i of that box.
using IceSbox = std::array<std::uint32_t, 1024>;
using IceSboxTables = std::array<IceSbox, 4>;

// The process-wide tables, computed on the first call and unchanged afterwards.
const IceSboxTables& IceSboxes();

}  // namespace vexlor::decoding
