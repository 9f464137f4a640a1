/*
 * Reads index keys straight from the raw pages of a Jet file. ReadTextIndexes takes the Layout for
 * the file's version, joins the table definition into one byte string and walks it with a single
 * running offset: index headers, column entries, column names, index entries. The names vary in
 * length, so the index entries can be found only after every name has been read. For each fitting
 * index LeafKeys goes down to the first leaf page and along the chain of leaves, while PageEntries
 * cuts each page into entries.
 */
#include "index_leaf_pages.h"

#include <stdexcept>

namespace dao_test {
namespace {

using vexlor::dao::jet::JetVersion;
using vexlor::dao::jet::ReadU16;
using vexlor::dao::jet::ReadU32;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kIntermediatePage = 0x03;
constexpr std::uint8_t kLeafPage = 0x04;
constexpr std::uint8_t kAscendingFlag = 0x7F;
constexpr int kJetText = 0x0A;
constexpr std::size_t kRowPointerSize = 4;
constexpr std::size_t kIndexColumns = 10;

struct Layout {
    // LayoutOf fills these by position, so their order must match its lists. Some are sizes
    // (realIndexHeader, columnEntry, indexEntry). columnNumber counts from the start of a column
    // entry, indexColumns and firstPage from the start of an index entry, and the last three from
    // the start of an index page.
    std::size_t columnCount, realIndexCount, realIndexHeader, columnEntry, columnNumber, indexEntry, indexColumns,
        firstPage, prefixLength, bitmap, firstEntry;
};

// Where the fields lie in Jet3's and Jet4's table definitions and index pages.
Layout LayoutOf(JetVersion version) {
    if (version == JetVersion::Jet3) {
        return {25, 31, 8, 18, 1, 39, 0, 34, 0x14, 0x16, 0xF8};
    }
    return {45, 51, 12, 25, 5, 52, 4, 38, 0x18, 0x1B, 0x1E0};
}

// The definition, its continuation pages appended after their 8-byte headers.
Bytes Definition(const vexlor::dao::jet::JetFile& file, std::uint32_t page) {
    Bytes definition;
    Bytes buffer;
    for (std::uint32_t next = page; next != 0; next = ReadU32(buffer, 4)) {
        file.ReadPage(next, buffer);
        // The first page stays whole, so offsets into the definition count from its start. Two Jet
        // 4 pages give 4096 + 4088 = 8184 bytes.
        definition.insert(definition.end(), buffer.begin() + (definition.empty() ? 0 : 8), buffer.end());
    }
    return definition;
}

// Moves offset past the name it returns, so the calls must follow the order of the columns. Jet 3
// stores a one-byte length and one byte per character; otherwise a two-byte length counts bytes,
// two per character. "ID" thus takes 3 bytes in Jet 3 and 6 in Jet 4.
std::string NameAt(const Bytes& definition, std::size_t& offset, JetVersion version) {
    std::string name;
    if (version == JetVersion::Jet3) {
        const std::size_t length = definition.at(offset);
        name.assign(definition.begin() + static_cast<std::ptrdiff_t>(offset + 1),
                    definition.begin() + static_cast<std::ptrdiff_t>(offset + 1 + length));
        offset += 1 + length;
        return name;
    }
    const std::size_t length = ReadU16(definition, offset);
    for (std::size_t i = 0; i < length; i += 2) {
        name += static_cast<char>(definition.at(offset + 2 + i));  // the test tables' names are ASCII
    }
    offset += 2 + length;
    return name;
}

// The entries of one index page, whole.
std::vector<Bytes> PageEntries(const Bytes& page, const Layout& layout) {
    std::vector<std::size_t> starts{layout.firstEntry};
    // The first start is known, so bit 0 is skipped. Bit n marks a boundary n bytes after
    // firstEntry: in Jet 4, bit 20 is bit 4 of the byte at 0x1B + 2 and means offset 480 + 20 =
    // 500. The last mark only ends the last entry.
    for (std::size_t bit = 1; bit < (layout.firstEntry - layout.bitmap) * 8; ++bit) {
        if ((page[layout.bitmap + bit / 8] >> (bit % 8)) & 1) {
            starts.push_back(layout.firstEntry + bit);
        }
    }
    const std::size_t prefixLength = ReadU16(page, layout.prefixLength);
    std::vector<Bytes> entries;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        Bytes entry;
        if (!entries.empty()) {
            // Only the first entry is stored with the shared prefix. With a prefix length of 3, a
            // later entry stored in 9 bytes becomes 12 bytes long.
            entry.assign(entries.front().begin(), entries.front().begin() + static_cast<std::ptrdiff_t>(prefixLength));
        }
        entry.insert(entry.end(), page.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                     page.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> LeafKeys(const vexlor::dao::jet::JetFile& file, std::uint32_t root, const Layout& layout) {
    Bytes page;
    std::uint32_t current = root;
    for (file.ReadPage(current, page); page[0] == kIntermediatePage; file.ReadPage(current, page)) {
        const auto entries = PageEntries(page, layout);
        const Bytes& first = entries.at(0);
        // An intermediate entry ends in the number of its child page, high byte first: 00 00 01 2C
        // is page 300. The first entry leads to the lowest keys, and an intermediate page without
        // entries throws at at(0).
        const std::size_t child = first.size() - 4;
        current = static_cast<std::uint32_t>(first[child] << 24 | first[child + 1] << 16 | first[child + 2] << 8 |
                                             first[child + 3]);
    }
    std::vector<std::string> keys;
    while (true) {
        if (page[0] != kLeafPage) {
            throw std::runtime_error("page " + std::to_string(current) + " is not an index leaf page");
        }
        for (const Bytes& entry : PageEntries(page, layout)) {
            if (entry.at(0) == kAscendingFlag) {
                // One flag byte and four bytes of row pointer are cut off, so a 10-byte entry
                // gives a 5-byte key.
                keys.emplace_back(entry.begin() + 1, entry.end() - static_cast<std::ptrdiff_t>(kRowPointerSize));
            }
        }
        current = ReadU32(page, 0x0C);
        if (current == 0) {
            return keys;
        }
        file.ReadPage(current, page);
    }
}

}  // namespace

std::vector<TextIndexKeys> ReadTextIndexes(const vexlor::dao::jet::JetFile& file, std::uint32_t definitionPage) {
    const JetVersion version = file.Header().version;
    const Layout layout = LayoutOf(version);
    const Bytes definition = Definition(file, definitionPage);
    const std::size_t columnCount = ReadU16(definition, layout.columnCount);
    const std::size_t realIndexCount = ReadU32(definition, layout.realIndexCount);
    struct Column {
        int type;
        std::uint16_t number;
        std::string name;
    };
    std::vector<Column> columns;
    // The column entries start after the fixed part and one header per real index: with two
    // indexes in Jet 4, at 63 + 2 * 12 = 87.
    std::size_t offset = (version == JetVersion::Jet3 ? 43 : 63) + layout.realIndexHeader * realIndexCount;
    for (std::size_t i = 0; i < columnCount; ++i, offset += layout.columnEntry) {
        columns.push_back(Column{definition.at(offset), ReadU16(definition, offset + layout.columnNumber), {}});
    }
    // The names follow as a block after all column entries, hence a second loop. It leaves offset
    // at the first index entry.
    for (Column& column : columns) {
        column.name = NameAt(definition, offset, version);
    }
    std::vector<TextIndexKeys> indexes;
    for (std::size_t i = 0; i < realIndexCount; ++i, offset += layout.indexEntry) {
        const std::size_t entry = offset + layout.indexColumns;
        std::vector<std::pair<std::uint16_t, bool>> indexed;
        for (std::size_t k = 0; k < kIndexColumns; ++k) {
            // Each of the ten slots holds a two-byte column number and an order byte, where 1
            // means ascending; 0xFFFF marks an unused slot.
            const std::uint16_t number = ReadU16(definition, entry + 3 * k);
            if (number != 0xFFFF) {
                indexed.emplace_back(number, definition.at(entry + 3 * k + 2) == 1);
            }
        }
        if (indexed.size() != 1 || !indexed[0].second) {
            continue;
        }
        for (const Column& column : columns) {
            // Columns are matched by their stored number, not by their place in the list.
            if (column.number == indexed[0].first && column.type == kJetText) {
                indexes.push_back(
                    TextIndexKeys{column.name, LeafKeys(file, ReadU32(definition, offset + layout.firstPage), layout)});
            }
        }
    }
    return indexes;
}

}  // namespace dao_test
