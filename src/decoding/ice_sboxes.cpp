/*
 * Computes the four ICE S-boxes at run time. The first call of IceSboxes has ComputeSboxes take
 * each 10-bit input apart into a row and a column, raise the masked column to the seventh power in
 * GF(2^8), shift the resulting byte to its box's place and permute the whole word. Later calls
 * return the same tables.
 */
#include "decoding/ice_sboxes.h"

namespace vexlor::decoding {

namespace {

// Moduli and XOR values of the four rows of each box, as published.
constexpr unsigned kModulus[4][4] = {
    {333, 313, 505, 369},
    {379, 375, 319, 391},
    {361, 445, 451, 397},
    {397, 425, 395, 505},
};
constexpr unsigned kXor[4][4] = {
    {0x83, 0x85, 0x9b, 0xcd},
    {0xcc, 0xa7, 0xad, 0x41},
    {0x4b, 0x2e, 0xd4, 0x33},
    {0xea, 0xcb, 0x2e, 0x04},
};
// Bit i of the permutation's input sets kPbox[i] in its output.
constexpr std::uint32_t kPbox[32] = {
    0x00000001, 0x00000080, 0x00000400, 0x00002000, 0x00080000, 0x00200000, 0x01000000, 0x40000000,
    0x00000008, 0x00000020, 0x00000100, 0x00004000, 0x00010000, 0x00800000, 0x04000000, 0x20000000,
    0x00000004, 0x00000010, 0x00000200, 0x00008000, 0x00020000, 0x00400000, 0x08000000, 0x10000000,
    0x00000002, 0x00000040, 0x00000800, 0x00001000, 0x00040000, 0x00100000, 0x02000000, 0x80000000,
};

// Multiplication in GF(2^8) by shift and add, reducing by the modulus whenever a value reaches 256.
unsigned GfMultiply(unsigned factor, unsigned multiplier, unsigned modulus) {
    unsigned product = 0;
    while (multiplier != 0) {
        if ((multiplier & 1) != 0) {
            product ^= factor;
        }
        factor <<= 1;
        multiplier >>= 1;
        // Every modulus lies between 256 and 511, so the XOR clears bit 8 and factor stays below
        // 256: with modulus 333, 0x80 doubles to 0x100 and becomes 0x4d.
        if (factor >= 256) {
            factor ^= modulus;
        }
    }
    return product;
}

unsigned GfSeventhPower(unsigned base, unsigned modulus) {
    const unsigned square = GfMultiply(base, base, modulus);
    const unsigned fourth = GfMultiply(square, square, modulus);
    return GfMultiply(GfMultiply(fourth, square, modulus), base, modulus);
}

std::uint32_t Permute(std::uint32_t value) {
    std::uint32_t result = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if ((value >> bit & 1) != 0) {
            result |= kPbox[bit];
        }
    }
    return result;
}

IceSboxTables ComputeSboxes() {
    IceSboxTables tables{};
    for (unsigned entry = 0; entry < 1024; ++entry) {
        // The eight middle bits are the column, the two outer bits the row: entry 0x203 gives
        // column 1 and row 3.
        const unsigned column = (entry >> 1) & 0xff;
        const unsigned row = (entry & 1) | ((entry & 0x200) >> 8);
        for (unsigned box = 0; box < 4; ++box) {
            const std::uint32_t power = GfSeventhPower(column ^ kXor[box][row], kModulus[box][row]);
            // Box 0 takes the top byte and box 3 the lowest. The permutation sends distinct bits
            // to distinct bits, so outputs of different boxes never overlap.
            tables[box][entry] = Permute(power << (24 - 8 * box));
        }
    }
    return tables;
}

}  // namespace

const IceSboxTables& IceSboxes() {
    static const IceSboxTables tables = ComputeSboxes();
    return tables;
}

}  // namespace vexlor::decoding
