#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class CDatabase;
class OdbcStatement;

// What a result column holds, from the SQL type and size the driver describes it with.
enum class OdbcColumnKind {
    Text,      // a character type of at most 255 characters
    LongText,  // a longer or unbounded character type
    Integer,   // SMALLINT or TINYINT, read as 16 bits
    Long,      // INTEGER, read as 32 bits
    Other,     // any other type, read as text
};

struct OdbcColumn {
    std::u16string name;
    OdbcColumnKind kind = OdbcColumnKind::Text;
};

// One value: Null, a 16-bit or 32-bit integer, or a text (UTF-16) for every other kind.
using OdbcValue = std::variant<std::monostate, std::int16_t, std::int32_t, std::u16string>;

// A read-only query on an open CDatabase, prepared once and read forward only. It can run any number
// of times, each run from the first row. Failures raise CDBException.
class OdbcQuery {
public:
    // Prepares the statement with the database's query time-out; the database must stay open while
    // the query lives.
    OdbcQuery(const CDatabase& database, const std::u16string& sql);
    ~OdbcQuery();
    OdbcQuery(const OdbcQuery&) = delete;
    OdbcQuery& operator=(const OdbcQuery&) = delete;

    // The result's columns, known once the statement is prepared.
    const std::vector<OdbcColumn>& Columns() const { return m_columns; }

    // Runs the statement (again), before the first row.
    void Execute();
    // Moves to the next row; false after the last one.
    bool Fetch();
    // A value of the current row by column index (from 0), read as the column's kind; long texts
    // arrive in pieces and are joined. Within a row, columns are read in rising order, each once.
    OdbcValue Read(std::size_t column);
    // A value of the current row as text in a single-byte code page given by its table from Unicode
    // (65,536 bytes): each character the code page cannot hold is its table entry ('?'), a character
    // beyond U+FFFF one '?'; the bytes are those of Read's text so converted, from the driver's own
    // narrow encoding where it is known. False, text untouched, for Null. Read's rules of order apply.
    bool ReadText(std::size_t column, const char* fromUnicode, std::string& text);

private:
    OdbcColumnKind KindOf(std::size_t column) const;

    std::unique_ptr<OdbcStatement> m_statement;
    std::vector<OdbcColumn> m_columns;
};
