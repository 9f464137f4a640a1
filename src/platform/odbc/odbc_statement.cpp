#include "platform/odbc/odbc_statement.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/odbc/odbc_call_guard.h"
#include "platform/odbc/odbc_connection.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_text.h"

namespace vexlor::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "wide texts are UTF-16");

namespace {

constexpr SQLULEN kLongestText = 255;      // longer character columns are long texts, as Jet has it
constexpr std::size_t kFirstPiece = 4096;  // characters (or bytes) a text buffer holds at first
// The name SQLite ODBC gives itself on Unix-like systems, where its SQL_C_CHAR texts are the bytes
// SQLite keeps (on Windows, where it names itself with ".dll", it converts them to the ANSI code page).
constexpr std::string_view kSqliteDriverName = "sqlite3odbc.so";

SQLWCHAR* Wide(std::u16string& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

void SetStatementAttribute(const OdbcHandle& statement, SQLINTEGER attribute, SQLULEN value) {
    statement.Check(SQLSetStmtAttr(statement.Get(), attribute, reinterpret_cast<SQLPOINTER>(value), 0));
}

OdbcColumnKind KindOf(SQLSMALLINT type, SQLULEN size) {
    switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return size > 0 && size <= kLongestText ? OdbcColumnKind::Text : OdbcColumnKind::LongText;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return OdbcColumnKind::LongText;
    case SQL_SMALLINT:
    case SQL_TINYINT:
        return OdbcColumnKind::Integer;
    case SQL_INTEGER:
        return OdbcColumnKind::Long;
    default:
        return OdbcColumnKind::Other;
    }
}

// The states with which drivers refuse to convert a column to a C type they do not support.
bool IsTypeRefusal(const CDBException& error) {
    if (error.m_diagnostics.empty()) {
        return false;
    }
    const std::string& state = error.m_diagnostics.front().state;
    return state == "07006" || state == "HY003" || state == "HYC00";
}

}  // namespace

OdbcStatement::OdbcStatement(const CDatabase& database)
    : m_handle(OdbcHandleType::Statement, &database.Connection().connection),
      m_watchdog(database.Connection().watchdog),
      m_timeoutSeconds(database.GetQueryTimeout()),
      m_sqliteText(database.GetDriverName() == kSqliteDriverName) {
    SetStatementAttribute(m_handle, SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY);
    SetStatementAttribute(m_handle, SQL_ATTR_CONCURRENCY, SQL_CONCUR_READ_ONLY);
    SetStatementAttribute(m_handle, SQL_ATTR_QUERY_TIMEOUT, m_timeoutSeconds);
}

OdbcStatement::~OdbcStatement() {
    try {
        CloseResult();
    } catch (const CDBException&) {
        // The handle is freed all the same; a driver that cannot close its cursor has lost the connection.
    }
}

void OdbcStatement::Prepare(const std::u16string& sql) {
    std::u16string text = sql;
    m_handle.Check(
        Waiting([&] { return SQLPrepareW(m_handle.Get(), Wide(text), static_cast<SQLINTEGER>(text.size())); }));
}

void OdbcStatement::Execute() {
    CloseResult();
    m_handle.Check(Waiting([&] { return SQLExecute(m_handle.Get()); }));
    m_resultOpen = true;
}

void OdbcStatement::ListTables() {
    CloseResult();
    std::u16string types = u"TABLE,VIEW";
    m_handle.Check(Waiting([&] {
        return SQLTablesW(m_handle.Get(), nullptr, 0, nullptr, 0, nullptr, 0, Wide(types),
                          static_cast<SQLSMALLINT>(types.size()));
    }));
    m_resultOpen = true;
}

std::vector<OdbcColumn> OdbcStatement::DescribeColumns() const {
    SQLSMALLINT count = 0;
    m_handle.Check(Waiting([&] { return SQLNumResultCols(m_handle.Get(), &count); }));
    std::vector<OdbcColumn> columns;
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        std::u16string name(64, u'\0');
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        auto describe = [&] {
            return SQLDescribeColW(m_handle.Get(), number, Wide(name), static_cast<SQLSMALLINT>(name.size()),
                                   &nameLength, &type, &size, &digits, &nullable);
        };
        SQLRETURN result = Waiting(describe);
        if (SQL_SUCCEEDED(result) && static_cast<std::size_t>(nameLength) >= name.size()) {
            name.assign(static_cast<std::size_t>(nameLength) + 1, u'\0');
            result = Waiting(describe);
        }
        m_handle.Check(result);
        name.resize(std::min(static_cast<std::size_t>(nameLength), name.size()));
        columns.push_back(OdbcColumn{std::move(name), KindOf(type, size)});
    }
    return columns;
}

bool OdbcStatement::Fetch() {
    const SQLRETURN result = Waiting([&] { return SQLFetch(m_handle.Get()); });
    if (result == SQL_NO_DATA) {
        return false;
    }
    m_handle.Check(result);
    return true;
}

OdbcValue OdbcStatement::Read(std::size_t column, OdbcColumnKind kind) {
    const auto number = static_cast<std::uint16_t>(column + 1);
    switch (kind) {
    case OdbcColumnKind::Integer:
        return ReadInteger<std::int16_t>(number, SQL_C_SSHORT);
    case OdbcColumnKind::Long:
        return ReadInteger<std::int32_t>(number, SQL_C_SLONG);
    case OdbcColumnKind::Text:
    case OdbcColumnKind::LongText:
    case OdbcColumnKind::Other:
        break;
    }
    return m_wideText ? ReadText(number) : ReadNarrowText(number);
}

void OdbcStatement::CloseResult() {
    if (m_resultOpen) {
        m_resultOpen = false;
        m_handle.Check(Waiting([&] { return SQLFreeStmt(m_handle.Get(), SQL_CLOSE); }));
    }
}

OdbcValue OdbcStatement::ReadText(std::uint16_t column) {
    std::optional<std::size_t> length;
    if (!TryReadWide(column, length)) {
        return ReadNarrowText(column);
    }
    if (!length) {
        return std::monostate{};
    }
    // A long text takes the buffer along rather than a copy of it; the next one grows a new buffer.
    if (*length > kFirstPiece) {
        std::u16string text = std::move(m_wideBuffer);
        m_wideBuffer.clear();
        text.resize(*length);
        return text;
    }
    return std::u16string(m_wideBuffer.data(), *length);
}

bool OdbcStatement::ReadSingleByte(std::size_t column, OdbcColumnKind kind, const char* fromUnicode,
                                   std::string& text) {
    const auto number = static_cast<std::uint16_t>(column + 1);
    const bool character = kind == OdbcColumnKind::Text || kind == OdbcColumnKind::LongText;
    std::optional<std::size_t> length;
    if ((m_sqliteText && character) || !m_wideText || !TryReadWide(number, length)) {
        length = ReadPieces(number, SQL_C_CHAR, m_narrowBuffer);
        if (!length) {
            return false;
        }
        const std::string_view narrow(m_narrowBuffer.data(), *length);
        text.resize(*length);
        text.resize(m_sqliteText ? SingleByteFromSqliteUtf8(narrow, fromUnicode, text.data())
                                 : SingleByteFromUtf8(narrow, fromUnicode, text.data()));
        return true;
    }
    if (!length) {
        return false;
    }
    text.resize(*length);
    text.resize(SingleByteFromUtf16(std::u16string_view(m_wideBuffer.data(), *length), fromUnicode, text.data()));
    return true;
}

bool OdbcStatement::TryReadWide(std::uint16_t column, std::optional<std::size_t>& length) {
    try {
        length = ReadPieces(column, SQL_C_WCHAR, m_wideBuffer);
        return true;
    } catch (const CDBException& error) {
        if (m_readSomeText || !IsTypeRefusal(error)) {
            throw;
        }
        m_wideText = false;
        return false;
    }
}

OdbcValue OdbcStatement::ReadNarrowText(std::uint16_t column) {
    const auto length = ReadPieces(column, SQL_C_CHAR, m_narrowBuffer);
    if (!length) {
        return std::monostate{};
    }
    return Utf16FromUtf8(std::string_view(m_narrowBuffer.data(), *length));
}

// Each call offers the whole buffer, which only grows and so soon holds a usual text in one call.
// A cut text's first call tells the whole length when the driver knows it, and the rest is then
// asked for in one call; otherwise the room doubles with each call. Either way a driver that converts
// the whole value again for every call does so only a few times, and the time stays linear.
template <typename Character>
std::optional<std::size_t> OdbcStatement::ReadPieces(std::uint16_t column, std::int16_t cType,
                                                     std::basic_string<Character>& buffer) {
    if (buffer.size() < kFirstPiece) {
        buffer.resize(kFirstPiece);
    }
    std::size_t length = 0;  // characters (or bytes) read so far
    for (;;) {
        const std::size_t room = buffer.size() - length;
        SQLLEN indicator = 0;
        const SQLRETURN result = Waiting([&] {
            return SQLGetData(m_handle.Get(), column, cType, buffer.data() + length,
                              static_cast<SQLLEN>(room * sizeof(Character)), &indicator);
        });
        if (result == SQL_NO_DATA) {
            return length;
        }
        m_handle.Check(result);
        m_readSomeText = true;
        if (indicator == SQL_NULL_DATA) {
            return std::nullopt;
        }
        // A cut piece fills all the room but its closing zero; the indicator then tells what was left.
        const bool cut = result == SQL_SUCCESS_WITH_INFO &&
                         (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) >= room * sizeof(Character));
        if (!cut) {
            return length + static_cast<std::size_t>(indicator) / sizeof(Character);
        }
        length += room - 1;
        const std::size_t rest = indicator == SQL_NO_TOTAL
                                     ? buffer.size()
                                     : static_cast<std::size_t>(indicator) / sizeof(Character) - room + 2;
        buffer.resize(length + rest);
    }
}

template <typename Call>
std::int16_t OdbcStatement::Waiting(Call&& call) const {
    return GuardedCall(&m_handle, m_watchdog, m_timeoutSeconds, std::forward<Call>(call));
}

template <typename Integer>
OdbcValue OdbcStatement::ReadInteger(std::uint16_t column, std::int16_t cType) {
    Integer value = 0;
    SQLLEN indicator = 0;
    m_handle.Check(
        Waiting([&] { return SQLGetData(m_handle.Get(), column, cType, &value, sizeof value, &indicator); }));
    if (indicator == SQL_NULL_DATA) {
        return std::monostate{};
    }
    return value;
}

}  // namespace vexlor::odbc
