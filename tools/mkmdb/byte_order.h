/*
 * Writes numbers into byte spans with the lowest byte first, whatever the order of the machine,
 * and reads 16-bit ones back. The wider stores are built from PutU16, which drops all bits above
 * the sixteenth. Offsets are not checked, so the caller must make sure that the whole value fits
 * in the span.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vexlor::mkmdb {

// Little-endian stores into page and row bytes, the byte order of every Jet integer.
inline void PutU8(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
}

inline void PutU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    // 0x1234 is stored as 34 12.
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutU24(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    PutU16(bytes, offset, value);
    bytes[offset + 2] = static_cast<std::uint8_t>(value >> 16);
}

inline void PutU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    PutU16(bytes, offset, value);
    PutU16(bytes, offset + 2, value >> 16);
}

inline void PutDouble(std::span<std::uint8_t> bytes, std::size_t offset, double value) {
    // Takes the double's bit pattern unchanged, so the two halves can be stored as integers, low
    // half first.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    PutU32(bytes, offset, static_cast<std::uint32_t>(bits));
    PutU32(bytes, offset + 4, static_cast<std::uint32_t>(bits >> 32));
}

inline std::uint32_t GetU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8;
}

inline void PutBytes(std::span<std::uint8_t> bytes, std::size_t offset, std::span<const std::uint8_t> data) {
    // An empty span may have a null pointer, which memcpy must not be given even for a length of
    // 0.
    if (!data.empty()) {
        std::memcpy(bytes.data() + offset, data.data(), data.size());
    }
}

}  // namespace vexlor::mkmdb
