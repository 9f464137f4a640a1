#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/odbc/odbc_handle.h"
#include "platform/odbc/odbc_query.h"

class CDatabase;

// One forward-only, read-only statement on an open connection, with the connection's query
// time-out. Internal to the odbc layer.
class OdbcStatement {
public:
    explicit OdbcStatement(const CDatabase& database);

    void Prepare(const std::u16string& sql);
    // Runs the prepared statement; a result still open is closed first.
    void Execute();
    // Makes the data source's tables and views the result (the catalog's TABLES columns).
    void ListTables();

    std::vector<OdbcColumn> DescribeColumns() const;
    bool Fetch();
    OdbcValue Read(std::size_t column, OdbcColumnKind kind);

private:
    void CloseResult();
    OdbcValue ReadText(std::uint16_t column);
    OdbcValue ReadNarrowText(std::uint16_t column);
    template <typename Integer>
    OdbcValue ReadInteger(std::uint16_t column, std::int16_t cType);

    OdbcHandle m_handle;
    bool m_resultOpen = false;
    // Drivers without wide-text support refuse SQL_C_WCHAR; their texts are then read as UTF-8.
    bool m_wideText = true;
};
