/*
 * Holds what the library returns against two ordered lists: the pages of the usage map and the
 * live rows of the current page. A cursor into each list marks what is due next, and a live row
 * that was passed over raises the damage error. RowReturned must be called for each row in the
 * order read, and TableEnded after the last.
 */
#include "platform/dao/jet/table_page_check.h"

#include "platform/dao/jet/data_page.h"

namespace vexlor::dao::jet {

TablePageCheck::TablePageCheck(const JetFile& file, std::string table, std::uint32_t definitionPage,
                               std::vector<std::uint32_t> mapPages, std::uint32_t statedRows)
    : m_file(file),
      m_table(std::move(table)),
      m_definitionPage(definitionPage),
      m_mapPages(std::move(mapPages)),
      m_statedRows(statedRows) {
}

void TablePageCheck::RowReturned(std::uint32_t page, std::span<const std::uint8_t> bytes, std::size_t row) {
    if (page != m_page) {
        // The order matters: rows left on the old page must be looked for before ArriveAt replaces
        // the list, and PassPagesBefore must bring the map cursor up to this page.
        CheckNoRowsLeft();
        PassPagesBefore(page);
        ArriveAt(page, bytes);
    }
    // With live rows 0, 2 and 5 and row 2 due, row 0 is out of order, row 5 means that row 2 was
    // skipped, and only row 2 moves the cursor on.
    if (m_nextLiveRow >= m_liveRows.size() || row < m_liveRows[m_nextLiveRow]) {
        throw m_file.Damaged(RowOf(row, page) + " was read out of order");
    }
    if (row > m_liveRows[m_nextLiveRow]) {
        throw m_file.Damaged(RowOf(m_liveRows[m_nextLiveRow], page) + " cannot be read");
    }
    ++m_nextLiveRow;
    ++m_rowsReturned;
}

void TablePageCheck::TableEnded() {
    CheckNoRowsLeft();
    // This limit is above any 32-bit page number, so all pages left in the map are examined.
    PassPagesBefore(UINT64_MAX);
    if (m_rowsReturned < m_statedRows) {
        throw m_file.Damaged("table '" + m_table + "' holds " + std::to_string(m_statedRows) +
                             " rows by its definition, but " + std::to_string(m_rowsReturned) + " could be read");
    }
}

void TablePageCheck::PassPagesBefore(std::uint64_t page) {
    // Relies on ascending map pages. With 5, 8 and 9 in the map and page 9 reached, 5 and 8 must
    // have no live rows, and the cursor stops at 9 for ArriveAt.
    for (; m_nextMapPage < m_mapPages.size() && m_mapPages[m_nextMapPage] < page; ++m_nextMapPage) {
        const std::uint32_t passed = m_mapPages[m_nextMapPage];
        m_file.ReadPage(passed, m_buffer);
        const auto rows = LiveRowsOf(passed, m_buffer);
        if (!rows.empty()) {
            throw m_file.Damaged(RowOf(rows.front(), passed) + " cannot be read");
        }
    }
}

void TablePageCheck::ArriveAt(std::uint32_t page, std::span<const std::uint8_t> bytes) {
    if (m_nextMapPage >= m_mapPages.size() || m_mapPages[m_nextMapPage] != page) {
        throw m_file.Damaged(PageOf(page) + " was read but is not named in its usage map");
    }
    ++m_nextMapPage;
    m_page = page;
    m_liveRows = LiveRowsOf(page, bytes);
    m_nextLiveRow = 0;
}

std::vector<std::uint16_t> TablePageCheck::LiveRowsOf(std::uint32_t page, std::span<const std::uint8_t> bytes) const {
    if (!IsDataPageOf(bytes, m_definitionPage)) {
        throw m_file.Damaged("page " + std::to_string(page) + ", named in the usage map of table '" + m_table +
                             "', is not a data page of that table");
    }
    LiveRows live = FindLiveRows(bytes, m_file.Header().version);
    if (!live.tableFits) {
        throw m_file.Damaged("the row table of " + PageOf(page) + " does not fit the page");
    }
    if (live.rowOutside) {
        throw m_file.Damaged(RowOf(*live.rowOutside, page) + " lies outside its page");
    }
    return std::move(live.rows);
}

void TablePageCheck::CheckNoRowsLeft() const {
    if (m_nextLiveRow < m_liveRows.size()) {
        throw m_file.Damaged(RowOf(m_liveRows[m_nextLiveRow], m_page) + " cannot be read");
    }
}

std::string TablePageCheck::PageOf(std::uint32_t page) const {
    return "page " + std::to_string(page) + " of table '" + m_table + "'";
}

std::string TablePageCheck::RowOf(std::size_t row, std::uint32_t page) const {
    return "row " + std::to_string(row) + " of " + PageOf(page);
}

}  // namespace vexlor::dao::jet
