/*
 * Reads values too long for an ordinary field, which lie in their row, in one separate row or in a
 * chain of rows. Locator packs what is needed to find the value into 64 bits while the row's page
 * is at hand. Read and ReadDeferred later pass that number to ReadBytes, which picks the storage
 * form by its flags. Separate rows are fetched through LongValueRows, which checks each page and
 * row, and inconsistent data ends in a damage error.
 */
#include "platform/dao/jet/long_value.h"

#include <unordered_set>

#include "platform/dao/jet/data_page.h"

namespace vexlor::dao::jet {
namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::uint8_t kInline = 0x80;
constexpr std::uint8_t kSingleRow = 0x40;
constexpr std::uint8_t kChain = 0x00;
constexpr std::size_t kChainPointerSize = 4;
// Offsets and lengths up to 4095 fit, which covers positions within a 4096-byte page.
constexpr std::uint64_t kTwelveBits = 0xFFF;

// Three bytes, lowest first: 10 27 00 is 10000. The fourth header byte holds the flags.
std::size_t LengthOf(std::span<const std::uint8_t> header) {
    return header[0] | (header[1] << 8) | (header[2] << 16);
}

// Long-value rows, read page by page; the last page read is kept, as chains often stay on one page.
// Each page must be a long-value page of the file.
class LongValueRows {
public:
    // Keeps references only, so the file and the description must outlive this object.
    LongValueRows(const JetFile& file, const std::string& value) : m_file(file), m_value(value) {}

    // The low byte of a pointer is the row and the rest the page: 0x1203 is row 3 of page 18. The
    // returned span points into m_page and is valid only until a call loads another page.
    std::span<const std::uint8_t> Row(std::uint32_t pointer) {
        const std::uint32_t page = pointer >> 8;
        // The test for an empty buffer matters on the first call, when m_currentPage is 0 without
        // any page loaded; a pointer to page 0 must still reach the check below.
        if (page != m_currentPage || m_page.empty()) {
            if (page == 0 || page >= m_file.PageCount()) {
                throw m_file.Damaged(m_value + " points to page " + std::to_string(page) +
                                     (page == 0 ? ", which holds no rows" : ", beyond the end of the file"));
            }
            m_file.ReadPage(page, m_page);
            m_currentPage = page;
            if (!IsDataPageOf(m_page, kLongValueOwner)) {
                throw m_file.Damaged(m_value + " points to page " + std::to_string(page) +
                                     ", which is not a long-value page");
            }
        }
        const auto row = FindRow(m_page, m_file.Header().version, pointer & 0xFF);
        if (!row || row->deleted) {
            throw m_file.Damaged(m_value + " points to row " + std::to_string(pointer & 0xFF) + " of page " +
                                 std::to_string(page) + ", which holds no such row");
        }
        return std::span<const std::uint8_t>(m_page).subspan(row->start, row->end - row->start);
    }

private:
    const JetFile& m_file;
    const std::string& m_value;
    std::vector<std::uint8_t> m_page;
    std::uint32_t m_currentPage = 0;
};

}  // namespace

JetLongValues::JetLongValues(std::shared_ptr<const JetFile> file, std::shared_ptr<const JetTextDecoder> decoder,
                             const std::string& table)
    : m_file(std::move(file)), m_decoder(std::move(decoder)), m_value("a long value of table '" + table + "'") {
}

std::uint64_t JetLongValues::Locator(std::span<const std::uint8_t> page, std::uint32_t pageNumber, std::size_t offset,
                                     std::size_t length) const {
    if (length < kHeaderSize || offset > kTwelveBits || length > kTwelveBits) {
        throw m_file->Damaged(m_value + " has a field that is too short or too long");
    }
    const auto header = page.subspan(offset, kHeaderSize);
    const std::uint64_t flags = header[3];
    if (flags == kInline) {
        // A value kept in the row is located by its field: page in the upper 32 bits, then 8 bits
        // of flags, 12 of offset and 12 of length. Page 5, offset 100 and length 50 give
        // 0x0000000580064032.
        return (std::uint64_t{pageNumber} << 32) | (flags << 24) | (offset << 12) | length;
    }
    // Otherwise the upper half is the pointer to the first row and the low 24 bits are the length
    // of the whole value.
    return (std::uint64_t{ReadU32(header, 4)} << 32) | (flags << 24) | LengthOf(header);
}

std::string JetLongValues::Read(std::uint64_t locator) const {
    const auto bytes = ReadBytes(locator);
    if (m_decoder) {
        return m_decoder->Decode(bytes);
    }
    return std::string(bytes.begin(), bytes.end());
}

DeferredText JetLongValues::ReadDeferred(std::uint64_t locator) const {
    // The bytes are read now and only the decoding is put off. The size given is that of the
    // stored bytes, not of the decoded text, and the function shares ownership of what it needs,
    // so it can outlive this object.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(ReadBytes(locator));
    if (m_decoder) {
        return {bytes->size(), [bytes, decoder = m_decoder] { return decoder->Decode(*bytes); }};
    }
    return {bytes->size(), [bytes] { return std::string(bytes->begin(), bytes->end()); }};
}

std::vector<std::uint8_t> JetLongValues::ReadBytes(std::uint64_t locator) const {
    const auto flags = static_cast<std::uint8_t>(locator >> 24);
    if (flags == kInline) {
        return ReadInline(locator);
    }
    const std::size_t length = locator & 0xFFFFFF;
    const auto pointer = static_cast<std::uint32_t>(locator >> 32);
    // An empty value returns before its pointer is looked at.
    if (length == 0) {
        return {};
    }
    // The length comes from the file and can claim up to 16 MB; checking it here keeps ReadChain
    // from reserving more than the file could hold.
    if (length > std::uint64_t{m_file->PageCount()} * m_file->Header().pageSize) {
        throw m_file->Damaged(m_value + " is longer than the file");
    }
    if (flags == kSingleRow) {
        LongValueRows rows(*m_file, m_value);
        const auto row = rows.Row(pointer);
        if (length > row.size()) {
            throw m_file->Damaged(m_value + " is longer than its row");
        }
        return std::vector<std::uint8_t>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(length));
    }
    if (flags == kChain) {
        return ReadChain(pointer, length);
    }
    throw m_file->Damaged(m_value + " has unknown flags");
}

std::vector<std::uint8_t> JetLongValues::ReadInline(std::uint64_t locator) const {
    // Undoes the packing in Locator, which has refused fields shorter than the header; reading
    // field[3] and subtracting kHeaderSize below depend on that.
    const std::size_t offset = (locator >> 12) & kTwelveBits;
    const std::size_t fieldLength = locator & kTwelveBits;
    std::vector<std::uint8_t> field;
    m_file->ReadBytes(static_cast<std::uint32_t>(locator >> 32), offset, fieldLength, field);
    const std::size_t length = LengthOf(field);
    // The field is read again from the file, so its header is checked again before its length is
    // used.
    if (field[3] != kInline || length > fieldLength - kHeaderSize) {
        throw m_file->Damaged(m_value + " kept in its row does not fit the row");
    }
    field.erase(field.begin(), field.begin() + kHeaderSize);
    // The field may be longer than the value; what follows the stated length is cut off.
    field.resize(length);
    return field;
}

std::vector<std::uint8_t> JetLongValues::ReadChain(std::uint32_t pointer, std::size_t length) const {
    std::vector<std::uint8_t> value;
    value.reserve(length);
    LongValueRows rows(*m_file, m_value);
    std::unordered_set<std::uint32_t> visited;
    while (value.size() < length) {
        // A zero pointer while bytes are still missing means the chain is too short. No row may
        // come up twice, so a chain that loops back is caught.
        if (pointer == 0 || !visited.insert(pointer).second) {
            throw m_file->Damaged(
                m_value + (pointer == 0 ? " ends early" : " runs in a circle at page " + std::to_string(pointer >> 8)));
        }
        const auto row = rows.Row(pointer);
        // Each row starts with the pointer to the next one, and the rest is data: rows of 2004 and
        // 1004 bytes make a value of 3000. A row without data or with more than is still missing
        // is refused, so the result has exactly the stated length.
        if (row.size() <= kChainPointerSize || row.size() - kChainPointerSize > length - value.size()) {
            throw m_file->Damaged(m_value + " has a piece on page " + std::to_string(pointer >> 8) +
                                  " that does not fit its stated length");
        }
        // Both uses of the row come before the next Row call, which may overwrite the page behind
        // it. The pointer of the last piece is never followed.
        pointer = ReadU32(row, 0);
        value.insert(value.end(), row.begin() + kChainPointerSize, row.end());
    }
    return value;
}

}  // namespace vexlor::dao::jet
