#include "platform/dao/jet/long_value.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/dao/jet/data_page.h"

namespace dao::jet {
namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::uint8_t kInline = 0x80;
constexpr std::uint8_t kSingleRow = 0x40;
constexpr std::uint8_t kChain = 0x00;
constexpr std::size_t kChainPointerSize = 4;

// Long-value rows, read page by page; the last page read is kept, as chains often stay on one page.
class LongValueRows {
public:
    explicit LongValueRows(const JetFile& file) : m_file(file) {}

    std::span<const std::uint8_t> Row(std::uint32_t pointer) {
        const std::uint32_t page = pointer >> 8;
        if (page != m_currentPage || m_page.empty()) {
            m_file.ReadPage(page, m_page);
            m_currentPage = page;
            if (!IsDataPage(m_page)) {
                throw m_file.Damaged("a long value points to a page that holds no rows");
            }
        }
        const auto row = FindRow(m_page, m_file.Header().version, pointer & 0xFF);
        if (!row || row->deleted) {
            throw m_file.Damaged("a long value points to a missing row");
        }
        return std::span<const std::uint8_t>(m_page).subspan(row->start, row->end - row->start);
    }

private:
    const JetFile& m_file;
    std::vector<std::uint8_t> m_page;
    std::uint32_t m_currentPage = 0;
};

std::vector<std::uint8_t> ReadChain(const JetFile& file, std::uint32_t pointer, std::size_t length) {
    std::vector<std::uint8_t> value;
    value.reserve(length);
    LongValueRows rows(file);
    std::unordered_set<std::uint32_t> visited;
    while (value.size() < length) {
        if (pointer == 0 || !visited.insert(pointer).second) {
            throw file.Damaged("a long value chain ends early or runs in a circle");
        }
        const auto row = rows.Row(pointer);
        if (row.size() <= kChainPointerSize || row.size() - kChainPointerSize > length - value.size()) {
            throw file.Damaged("a piece of a long value does not fit its stated length");
        }
        pointer = ReadU32(row, 0);
        value.insert(value.end(), row.begin() + kChainPointerSize, row.end());
    }
    return value;
}

}  // namespace

std::vector<std::uint8_t> ReadLongValue(const JetFile& file, const LongValueField& field) {
    const std::span<const std::uint8_t> header(field.header);
    const std::size_t length = header[0] | (header[1] << 8) | (header[2] << 16);
    const std::uint8_t flags = header[3];
    if (length == 0) {
        return {};
    }
    if (length > std::uint64_t{file.PageCount()} * file.Header().pageSize) {
        throw file.Damaged("a long value is longer than the file");
    }
    if (flags == kInline) {
        std::vector<std::uint8_t> page;
        file.ReadPage(field.page, page);
        if (field.offset + std::size_t{field.length} > page.size() || field.length < kHeaderSize ||
            std::memcmp(page.data() + field.offset, field.header.data(), kHeaderSize) != 0 ||
            length > field.length - kHeaderSize) {
            throw file.Damaged("a long value kept in its row does not fit the row");
        }
        const auto begin = page.begin() + field.offset + kHeaderSize;
        return std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(length));
    }
    const std::uint32_t pointer = ReadU32(header, 4);
    if (flags == kSingleRow) {
        LongValueRows rows(file);
        const auto row = rows.Row(pointer);
        if (length > row.size()) {
            throw file.Damaged("a long value is longer than its row");
        }
        return std::vector<std::uint8_t>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(length));
    }
    if (flags == kChain) {
        return ReadChain(file, pointer, length);
    }
    throw file.Damaged("a long value has unknown flags");
}

JetLongValue::JetLongValue(std::shared_ptr<const JetFile> file, std::shared_ptr<const JetTextDecoder> decoder,
                           const LongValueField& field)
    : m_file(std::move(file)), m_decoder(std::move(decoder)), m_field(field) {}

std::string JetLongValue::Read() const {
    const auto bytes = ReadLongValue(*m_file, m_field);
    if (m_decoder) {
        return m_decoder->Decode(bytes);
    }
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace dao::jet
