#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dao/jet/jet_file.h"

namespace vexlor::dao::jet {

// Follows the library through the pages of one table and makes sure it passed over nothing: every
// page the usage map names is a data page of the table with a sound row table, every row on it
// that is not marked deleted is returned, and a table read to its end gave at least the rows its
// definition counts. The library itself skips such pages and rows in silence; here each raises the
// file's damage error naming the table (and the page). More rows than counted are no damage: a
// database that was not closed properly may keep an old count.
class TablePageCheck {
public:
    // mapPages: the usage map's pages in the order the library visits them; statedRows: the row count
    // of the table's definition.
    TablePageCheck(const JetFile& file, std::string table, std::uint32_t definitionPage,
                   std::vector<std::uint32_t> mapPages, std::uint32_t statedRows);

    // The library returned row `row` of page `page`, whose bytes it holds.
    void RowReturned(std::uint32_t page, std::span<const std::uint8_t> bytes, std::size_t row);
    // The library found no further row.
    void TableEnded();

private:
    // Pages the library went past before reaching `page` (all of them at the end) hold no rows.
    void PassPagesBefore(std::uint64_t page);
    void ArriveAt(std::uint32_t page, std::span<const std::uint8_t> bytes);
    // The live rows of a data page of this table; throws when the page is none or unsound.
    std::vector<std::uint16_t> LiveRowsOf(std::uint32_t page, std::span<const std::uint8_t> bytes) const;
    void CheckNoRowsLeft() const;
    std::string PageOf(std::uint32_t page) const;
    std::string RowOf(std::size_t row, std::uint32_t page) const;

    const JetFile& m_file;
    std::string m_table;
    std::uint32_t m_definitionPage;
    std::vector<std::uint32_t> m_mapPages;
    std::uint32_t m_statedRows;
    std::uint64_t m_rowsReturned = 0;
    std::size_t m_nextMapPage = 0;
    std::uint32_t m_page = 0;               // the page the library is on; 0 before the first
    std::vector<std::uint16_t> m_liveRows;  // of that page
    std::size_t m_nextLiveRow = 0;
    std::vector<std::uint8_t> m_buffer;
};

}  // namespace vexlor::dao::jet
