/*
 * Turns a sound database file into damaged copies, each reproducible from a generator seed and a
 * mutant number. The Mutator constructor scans the seed file once: it follows the usage-map
 * pointers of the table definitions, then sorts the whole pages into buckets by kind. Mutate
 * copies the seed file, draws one kind of damage and hands the copy and the random generator to
 * the matching helper. The order of draws is therefore part of the result, and so are the donors,
 * which have to be added before the first mutant is made.
 */
#include "mutation.h"

#include <algorithm>

namespace robustness {
namespace {

enum PageKind {
    kHeaderPage,
    kDefinitionPage,
    kDataPage,
    kLongValuePage,
    kUsageMapPage,
    kUsageMapRowPage,
    kOtherPage,
    kPageKinds
};

constexpr std::uint8_t kDataPageType = 0x01;
constexpr std::uint8_t kDefinitionPageType = 0x02;

// Where a page size's format keeps a data page's row count and a definition's usage-map pointers.
struct FormatOffsets {
    std::size_t rowCount;
    std::size_t usageMaps;
};

// Every page size other than 2048 gets the second layout, so a further page size needs a case of
// its own here.
FormatOffsets OffsetsFor(std::size_t pageSize) {
    return pageSize == 2048 ? FormatOffsets{8, 35} : FormatOffsets{12, 55};
}

// Low byte first: the bytes 34 12 read as 0x1234. The caller must make sure that both bytes lie in
// the buffer.
std::uint32_t ReadU16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadU32(const Bytes& bytes, std::size_t at) {
    return ReadU16(bytes, at) | ReadU16(bytes, at + 2) << 16;
}

// The usage-map rows the table definitions of a file name (page << 8 | row) that are rows of data
// pages; pointers of definition pages that continue a definition are no such rows and are left out.
std::vector<std::uint32_t> UsageMapRows(const Bytes& bytes, std::size_t pageSize) {
    const FormatOffsets offsets = OffsetsFor(pageSize);
    const std::size_t pages = bytes.size() / pageSize;
    std::vector<std::uint32_t> rows;
    for (std::size_t definition = 1; definition < pages; ++definition) {
        if (bytes[definition * pageSize] != kDefinitionPageType) {
            continue;
        }
        // The two four-byte pointers stand side by side, at 35 and 39 on a 2048-byte page. A
        // pointer 0x00000503 names page 5, row 3.
        for (const std::size_t at : {offsets.usageMaps, offsets.usageMaps + 4}) {
            const std::uint32_t pointer = ReadU32(bytes, definition * pageSize + at);
            const std::size_t page = pointer >> 8;
            // The page number is tested first, because a pointer past the end of the file would
            // otherwise index outside the buffer. A row at or above the page's row count does not
            // exist, so it is not taken.
            if (page > 0 && page < pages && bytes[page * pageSize] == kDataPageType &&
                (pointer & 0xFF) < ReadU16(bytes, page * pageSize + offsets.rowCount)) {
                rows.push_back(pointer);
            }
        }
    }
    return rows;
}

// Never returns kUsageMapRowPage: such pages carry the type byte of data pages, so the constructor
// recognises them by page number instead.
PageKind KindOfPage(const Bytes& bytes, std::size_t start) {
    if (start == 0) {
        return kHeaderPage;
    }
    switch (bytes[start]) {
    case 0x01:
        return std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(start) + 4,
                          bytes.begin() + static_cast<std::ptrdiff_t>(start) + 8, "LVAL")
                   ? kLongValuePage
                   : kDataPage;
    case 0x02:
        return kDefinitionPage;
    case 0x05:
        return kUsageMapPage;
    default:
        return kOtherPage;
    }
}

// Uniform over 0 to limit - 1. A limit of 0 gives 0 without a draw, since limit - 1 would wrap
// round to the largest size_t.
std::size_t Below(std::mt19937_64& random, std::size_t limit) {
    return limit == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, limit - 1)(random);
}

}  // namespace

std::string KindName(MutationKind kind) {
    switch (kind) {
    case MutationKind::ByteFlips:
        return "byte flips";
    case MutationKind::PageTargetedFlips:
        return "page-targeted flips";
    case MutationKind::FieldOverwrite:
        return "field overwrites";
    case MutationKind::Truncation:
        return "truncation";
    case MutationKind::ZeroedPage:
        return "zeroed page";
    case MutationKind::SplicedPage:
        return "spliced page";
    case MutationKind::ZeroedUsageMapPage:
        return "zeroed usage-map page";
    case MutationKind::SplicedUsageMapPage:
        return "spliced usage-map page";
    case MutationKind::DeletedUsageMapRow:
        return "deleted usage-map row";
    }
    return "?";
}

// The kinds that only overwrite bytes in place are listed by exclusion, so a newly added kind
// counts as structural until it is named here.
bool ChangesPageStructure(MutationKind kind) {
    return kind != MutationKind::ByteFlips && kind != MutationKind::PageTargetedFlips &&
           kind != MutationKind::FieldOverwrite;
}

// The members are initialised in the order of their declaration, so m_seed and m_pageSize are
// already set when UsageMapRows reads them; the moved-from parameter must not be used.
Mutator::Mutator(Bytes seed, std::size_t pageSize)
    : m_seed(std::move(seed)),
      m_pageSize(pageSize),
      m_pagesByKind(kPageKinds),
      m_usageMapRows(UsageMapRows(m_seed, m_pageSize)) {
    for (const std::uint32_t row : m_usageMapRows) {
        m_usageMapPages.push_back(row >> 8);
    }
    // Several rows can share a page. Sorting is needed both for unique to drop the repeats and for
    // the binary search below.
    std::sort(m_usageMapPages.begin(), m_usageMapPages.end());
    m_usageMapPages.erase(std::unique(m_usageMapPages.begin(), m_usageMapPages.end()), m_usageMapPages.end());
    for (std::size_t start = 0; start + m_pageSize <= m_seed.size(); start += m_pageSize) {
        const std::size_t page = start / m_pageSize;
        const bool holdsMaps = std::binary_search(m_usageMapPages.begin(), m_usageMapPages.end(), page);
        m_pagesByKind[holdsMaps ? kUsageMapRowPage : KindOfPage(m_seed, start)].push_back(page);
    }
    // Dropping the empty buckets lets PickPage draw any bucket and find a page in it. From here on
    // an index into m_pagesByKind no longer matches a PageKind value.
    m_pagesByKind.erase(
        std::remove_if(m_pagesByKind.begin(), m_pagesByKind.end(), [](const auto& pages) { return pages.empty(); }),
        m_pagesByKind.end());
}

// Starts at the second page, so a donor's header is never spliced in. Only pointers into the
// donor's buffer are kept, so the donor must not be resized either.
void Mutator::AddDonor(const Bytes& donor) {
    for (std::size_t start = m_pageSize; start + m_pageSize <= donor.size(); start += m_pageSize) {
        m_donorPages.push_back(donor.data() + start);
    }
}

Bytes Mutator::Mutate(std::uint64_t generatorSeed, std::uint64_t index, MutationKind& kind) const {
    std::mt19937_64 random(generatorSeed * 0x9E3779B97F4A7C15ull + index);
    Bytes bytes = m_seed;
    // Out of 15 draws, 3 go to byte flips, 3 to page flips, 2 to fields, 1 to truncation, 3 to
    // whole pages and 3 to usage maps. Without usage-map rows the last three fall to the
    // whole-page branch, where 12 to 14 also ask for a splice.
    const std::size_t choice = Below(random, 15);
    if (choice < 3) {
        kind = MutationKind::ByteFlips;
        FlipBytes(bytes, random);
    } else if (choice < 6) {
        kind = MutationKind::PageTargetedFlips;
        FlipInPage(bytes, random);
    } else if (choice < 8) {
        kind = MutationKind::FieldOverwrite;
        OverwriteField(bytes, random);
    } else if (choice < 9) {
        kind = MutationKind::Truncation;
        Truncate(bytes, random);
    } else if (choice < 12 || m_usageMapRows.empty()) {
        const bool spliced = ZeroOrSplice(bytes, PickPage(random), choice >= 10, random);
        // The kind comes from what was done, not from what was asked: a splice that finds no
        // suitable page ends as a zeroed page.
        kind = spliced ? MutationKind::SplicedPage : MutationKind::ZeroedPage;
    } else if (choice < 14) {
        const std::size_t page = m_usageMapPages[Below(random, m_usageMapPages.size())];
        const bool spliced = ZeroOrSplice(bytes, page, choice == 13, random);
        kind = spliced ? MutationKind::SplicedUsageMapPage : MutationKind::ZeroedUsageMapPage;
    } else {
        kind = MutationKind::DeletedUsageMapRow;
        DeleteUsageMapRow(bytes, random);
    }
    return bytes;
}

bool Mutator::ZeroOrSplice(Bytes& bytes, std::size_t page, bool splice, std::mt19937_64& random) const {
    if (splice && SplicePage(bytes, page, random)) {
        return true;
    }
    ZeroPage(bytes, page);
    return false;
}

// Marks the row's entry in its page's row table deleted, as Access marks deleted rows.
void Mutator::DeleteUsageMapRow(Bytes& bytes, std::mt19937_64& random) const {
    const std::uint32_t pointer = m_usageMapRows[Below(random, m_usageMapRows.size())];
    // The row table follows the two-byte row count, with two bytes per row. For page 5, row 3 and
    // 2048-byte pages the entry is at 10240 + 8 + 2 + 6 = 10256; the flag bits go into its high
    // byte at 10257, and the low 14 bits stay as they were.
    const std::size_t entry = (pointer >> 8) * m_pageSize + OffsetsFor(m_pageSize).rowCount + 2 + 2 * (pointer & 0xFF);
    bytes[entry + 1] |= 0xC0;
}

void Mutator::FlipBytes(Bytes& bytes, std::mt19937_64& random) const {
    const std::size_t count = 1 + Below(random, 16);
    for (std::size_t i = 0; i < count; ++i) {
        // The byte is replaced by a random value, which may equal the old one, and a position may
        // be drawn twice, so fewer than count bytes can differ.
        bytes[Below(random, bytes.size())] = static_cast<std::uint8_t>(Below(random, 256));
    }
}

// Half of the flips land in the first 64 bytes of the page, where headers and row offsets are.
void Mutator::FlipInPage(Bytes& bytes, std::mt19937_64& random) const {
    const std::size_t start = PickPage(random) * m_pageSize;
    const std::size_t count = 1 + Below(random, 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t span = Below(random, 2) == 0 ? 64 : m_pageSize;
        bytes[start + Below(random, span)] = static_cast<std::uint8_t>(Below(random, 256));
    }
}

// Counts, lengths and pointers set to extreme or nearly right values.
void Mutator::OverwriteField(Bytes& bytes, std::mt19937_64& random) const {
    const std::size_t pages = bytes.size() / m_pageSize;
    // The entries made from pages are pointers around the end of the file: with 100 pages, pages
    // << 8 is row 0 of page 100, one past the last page, and (pages - 1) << 8 is row 0 of page 99.
    const std::uint32_t values[] = {0,
                                    1,
                                    0xFF,
                                    0xFFFF,
                                    0xFFFFFFFF,
                                    0x7FFFFFFF,
                                    static_cast<std::uint32_t>(pages),
                                    static_cast<std::uint32_t>(pages << 8),
                                    static_cast<std::uint32_t>((pages - 1) << 8),
                                    0x80000000,
                                    0x40000000,
                                    0x00FFFFFF,
                                    static_cast<std::uint32_t>(m_pageSize)};
    // Adding 0 to 2 also gives near misses; 0xFFFFFFFF + 1 wraps to 0. With a width of 2 only the
    // low half is written, so 0x80000000 becomes 0 there.
    const std::uint32_t value = values[Below(random, std::size(values))] + static_cast<std::uint32_t>(Below(random, 3));
    const std::size_t width = Below(random, 2) == 0 ? 2 : 4;
    const std::size_t start = PickPage(random) * m_pageSize;
    // The first draw keeps the whole field inside the page; taking the smaller of the two keeps it
    // within the first 96 offsets and favours the lowest.
    const std::size_t offset = start + std::min(Below(random, m_pageSize - width), Below(random, 96));
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Mutator::Truncate(Bytes& bytes, std::mt19937_64& random) const {
    const bool atPage = Below(random, 2) == 0;
    // The length is below the old size, so at least one byte goes, and it may be 0. Rounded to a
    // page, 5000 becomes 4096 with 2048-byte pages.
    std::size_t length = Below(random, bytes.size());
    if (atPage) {
        length -= length % m_pageSize;
    }
    bytes.resize(length);
}

void Mutator::ZeroPage(Bytes& bytes, std::size_t page) const {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * m_pageSize), m_pageSize, std::uint8_t{0});
}

bool Mutator::SplicePage(Bytes& bytes, std::size_t page, std::mt19937_64& random) const {
    const std::uint8_t* target = m_seed.data() + page * m_pageSize;
    const std::size_t ownPages = m_seed.size() / m_pageSize;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const bool fromDonor = !m_donorPages.empty() && Below(random, 2) == 0;
        const std::uint8_t* source = fromDonor ? m_donorPages[Below(random, m_donorPages.size())]
                                               : m_seed.data() + Below(random, ownPages) * m_pageSize;
        // Byte 0 is the page type and bytes 4 to 7 its owner. One of them must differ, which also
        // rules out copying the page onto itself.
        if (source[0] != target[0] || !std::equal(source + 4, source + 8, target + 4)) {
            std::copy_n(source, m_pageSize, bytes.begin() + static_cast<std::ptrdiff_t>(page * m_pageSize));
            return true;
        }
    }
    return false;
}

// Draws the bucket first, then a page in it: with one header page and 99 data pages as the only
// kinds, the header is picked half the time.
std::size_t Mutator::PickPage(std::mt19937_64& random) const {
    const auto& pages = m_pagesByKind[Below(random, m_pagesByKind.size())];
    return pages[Below(random, pages.size())];
}

}  // namespace robustness
