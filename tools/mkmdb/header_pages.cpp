/*
 * Fills the two fixed pages at the start of a database. Page 0 is written in plain form at fixed
 * offsets and its region from 0x18 is encrypted as the last step. Page 1 depends on the final page
 * count, so it has to be filled after the other pages have been appended.
 */
#include "tools/mkmdb/header_pages.h"

#include <array>
#include <cmath>
#include <cstring>

#include "tools/mkmdb/byte_order.h"
#include "tools/mkmdb/rc4.h"
#include "tools/mkmdb/row_appender.h"

namespace vexlor::mkmdb {

namespace {

constexpr std::array<std::uint8_t, 4> kHeaderKey{0xC7, 0xDA, 0x39, 0x6B};
constexpr char kSignature[] = "Standard Jet DB";
constexpr std::size_t kEncryptedStart = 0x18;
constexpr std::uint32_t kCodePage1252 = 1252;
constexpr std::uint32_t kGeneralSortOrder = 0x0409;
// The owner word of page 1, as Access writes it.
constexpr std::uint32_t kGlobalUsageOwner = 1;

// Access begins the encrypted region with this sequence in every file.
constexpr std::array<std::uint8_t, 24> kRegionStart{0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
                                                    0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                                                    0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};

// Masking an empty password, which is all zeros, leaves the mask itself, so the whole days of the
// date, 38139, are repeated ten times over the 40 bytes. The mask must come from the same date
// that is stored at 0x72.
void WriteJet4Fields(std::span<std::uint8_t> page) {
    constexpr std::size_t kPassword = 0x42;
    constexpr std::size_t kPasswordSize = 40;
    const auto mask = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(kCreationDate)));
    for (std::size_t offset = 0; offset < kPasswordSize; offset += 4) {
        PutU32(page, kPassword + offset, mask);
    }
    PutU16(page, 0x6E, kGeneralSortOrder);
    PutDouble(page, 0x72, kCreationDate);
}

void WriteJet3Fields(std::span<std::uint8_t> page) {
    PutU16(page, 0x38, 0x0001);  // as Access 97 writes it, in front of the sort order
    PutU16(page, 0x3A, kGeneralSortOrder);
}

}  // namespace

void WriteDatabaseDefinitionPage(std::span<std::uint8_t> page, const JetFormat& format) {
    PutU32(page, 0, 0x00000100);
    // The size includes the terminating zero, so 16 bytes fill offsets 4 to 0x13, right up to the
    // version byte.
    std::memcpy(page.data() + 4, kSignature, sizeof kSignature);
    PutU8(page, 0x14, format.IsJet3() ? 0x00 : 0x01);
    PutBytes(page, kEncryptedStart, kRegionStart);
    PutU16(page, 0x3C, kCodePage1252);
    PutU32(page, 0x3E, 0);
    if (format.IsJet3()) {
        WriteJet3Fields(page);
    } else {
        WriteJet4Fields(page);
    }
    // Must stay last: the fields from 0x18 on are written in plain form above and would otherwise
    // be stored unencrypted.
    ApplyRc4(kHeaderKey, page.subspan(kEncryptedStart, format.headerEncryptedSize));
}

void WriteGlobalUsagePage(PageImage& image, std::uint32_t page) {
    const JetFormat& format = image.Format();
    const std::size_t mapSize = 5 + format.usageMapBitmapSize;
    const std::size_t covered = format.usageMapBitmapSize * 8;
    RowAppender rows(image, kGlobalUsageOwner, page);
    const PlacedRow freePages = rows.Add(mapSize);
    // Bit n stands for page n, after 5 leading bytes. In a file of 20 pages the first bit set is
    // bit 4 of byte 7. Jet4 covers 512 pages and Jet3 1024; a file at least that long gets an
    // empty map.
    for (std::size_t freePage = image.PageCount(); freePage < covered; ++freePage) {
        freePages.bytes[5 + freePage / 8] |= static_cast<std::uint8_t>(1u << (freePage % 8));
    }
    rows.Add(mapSize);
}

}  // namespace vexlor::mkmdb
