#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/odbc/odbc_column.h"
#include "platform/odbc/odbc_handle.h"

namespace vexlor::odbc {

class CDatabase;
class OdbcWatchdog;

// One forward-only, read-only statement on an open connection. Every call that may wait on the data
// source is bounded by the connection's query time-out and ended by a cancel or quit request (see
// odbc_call_guard.h). The engine's ODBC reads (dao/odbc) run through it.
class OdbcStatement {
public:
    explicit OdbcStatement(const CDatabase& database);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    void Prepare(const std::u16string& sql);
    // Runs the prepared statement; a result still open is closed first.
    void Execute();
    // Makes the data source's tables and views the result (the catalog's TABLES columns).
    void ListTables();

    std::vector<OdbcColumn> DescribeColumns() const;
    bool Fetch();
    OdbcValue Read(std::size_t column, OdbcColumnKind kind);
    // A value as text in the single-byte code page whose table from Unicode is fromUnicode; false for Null.
    bool ReadSingleByte(std::size_t column, OdbcColumnKind kind, const char* fromUnicode, std::string& text);

private:
    void CloseResult();
    OdbcValue ReadText(std::uint16_t column);
    OdbcValue ReadNarrowText(std::uint16_t column);
    // Reads a text as SQL_C_WCHAR into m_wideBuffer: its length, nothing for Null. False when the
    // driver refuses wide texts; they are then read as UTF-8 from now on.
    bool TryReadWide(std::uint16_t column, std::optional<std::size_t>& length);
    template <typename Integer>
    OdbcValue ReadInteger(std::uint16_t column, std::int16_t cType);
    // Reads one character column into the start of buffer: its length, nothing for Null.
    template <typename Character>
    std::optional<std::size_t> ReadPieces(std::uint16_t column, std::int16_t cType,
                                          std::basic_string<Character>& buffer);
    template <typename Call>
    std::int16_t Waiting(Call&& call) const;

    OdbcHandle m_handle;
    OdbcWatchdog& m_watchdog;
    unsigned m_timeoutSeconds;
    bool m_resultOpen = false;
    // One buffer per kind of text, reused from row to row.
    std::u16string m_wideBuffer;
    std::string m_narrowBuffer;
    // Drivers without wide-text support refuse SQL_C_WCHAR; their texts are then read as UTF-8.
    bool m_wideText = true;
    bool m_readSomeText = false;  // a refusal after that is a real failure
    // SQLite ODBC hands the bytes SQLite keeps out as SQL_C_CHAR; read so, its texts are converted
    // once, straight into the code page.
    bool m_sqliteText;
};

}  // namespace vexlor::odbc
