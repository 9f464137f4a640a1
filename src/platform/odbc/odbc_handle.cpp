/*
 * Owns ODBC handles and turns failed return codes into exceptions. Check passes a failing code to
 * Throw, which reads the handle's diagnostic records one by one, splits each into origin and text,
 * and raises them together. The records belong to the handle of the failed call and the next call
 * on it discards them, so a code has to be checked before the handle is used again.
 */
#include "platform/odbc/odbc_handle.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/odbc/odbc_exception.h"

namespace vexlor::odbc {

// The enum values are cast straight to ODBC's handle types, so they must stay equal to them.
static_assert(static_cast<SQLSMALLINT>(OdbcHandleType::Environment) == SQL_HANDLE_ENV);
static_assert(static_cast<SQLSMALLINT>(OdbcHandleType::Connection) == SQL_HANDLE_DBC);
static_assert(static_cast<SQLSMALLINT>(OdbcHandleType::Statement) == SQL_HANDLE_STMT);

namespace {

struct DiagnosticRecord {
    std::string state;
    SQLINTEGER native = 0;
    std::string message;
};

// Returns false once no record has that number, which ends the loop in Throw; the record is then
// left as it was.
bool ReadDiagnosticRecord(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT number, DiagnosticRecord& record) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    std::string message(SQL_MAX_MESSAGE_LENGTH, '\0');
    SQLSMALLINT length = 0;
    auto read = [&] {
        return SQLGetDiagRec(type, handle, number, state, &record.native, reinterpret_cast<SQLCHAR*>(message.data()),
                             static_cast<SQLSMALLINT>(message.size()), &length);
    };
    SQLRETURN result = read();
    // The length excludes the closing zero, so a text as long as the buffer was already cut. A
    // message of 600 characters does not fit the first 512, and the second read gets room for 601.
    // Reading a record does not use it up, so the same number can be asked for twice.
    if (result == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
        message.assign(static_cast<std::size_t>(length) + 1, '\0');
        result = read();
    }
    if (!SQL_SUCCEEDED(result)) {
        return false;
    }
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size()));
    record.state = reinterpret_cast<const char*>(state);
    record.message = std::move(message);
    return true;
}

// Drivers close some messages with a line end of their own; here each record ends with one.
void TrimLineEnds(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
}

// The leading bracketed names of a message ("[unixODBC][Driver Manager]") tell where it came from.
std::size_t OriginLength(const std::string& message) {
    // For "[unixODBC][Driver Manager]Data source" the position goes from 0 to 10 to 26, and the
    // text starts there. A bracket that is never closed stays in the text, and a message without a
    // leading bracket gives 0.
    std::size_t position = 0;
    while (position < message.size() && message[position] == '[') {
        const auto close = message.find(']', position);
        if (close == std::string::npos) {
            break;
        }
        position = close + 1;
    }
    return position;
}

}  // namespace

OdbcHandle::OdbcHandle(OdbcHandleType type, const OdbcHandle* parent) : m_type(type) {
    const SQLHANDLE parentHandle = parent != nullptr ? parent->m_handle : SQL_NULL_HANDLE;
    const SQLRETURN result = SQLAllocHandle(static_cast<SQLSMALLINT>(type), parentHandle, &m_handle);
    if (!SQL_SUCCEEDED(result)) {
        m_handle = nullptr;
        // A failed allocation leaves its diagnostics on the parent handle. An environment has no
        // parent to ask, so it gets a fixed state and text.
        if (parent != nullptr) {
            parent->Throw(result);
        }
        throw CDBException::Program("HY001", "The ODBC environment cannot be allocated.");
    }
}

OdbcHandle::~OdbcHandle() {
    SQLFreeHandle(static_cast<SQLSMALLINT>(m_type), m_handle);
}

void OdbcHandle::Check(std::int16_t returnCode) const {
    if (!SQL_SUCCEEDED(returnCode)) {
        Throw(returnCode);
    }
}

void OdbcHandle::Throw(std::int16_t returnCode) const {
    std::vector<OdbcDiagnostic> diagnostics;
    DiagnosticRecord record;
    // Diagnostic records count from 1.
    for (SQLSMALLINT number = 1; ReadDiagnosticRecord(static_cast<SQLSMALLINT>(m_type), m_handle, number, record);
         ++number) {
        TrimLineEnds(record.message);
        const std::size_t originLength = OriginLength(record.message);
        diagnostics.push_back(OdbcDiagnostic{record.state, static_cast<long>(record.native),
                                             record.message.substr(0, originLength),
                                             record.message.substr(originLength)});
    }
    throw CDBException(returnCode, std::move(diagnostics));
}

}  // namespace vexlor::odbc
