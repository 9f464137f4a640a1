#pragma once

#include <cstdint>
#include <string>

// The ODBC return code of a failed call (SQL_ERROR).
inline constexpr std::int16_t kOdbcError = -1;

// A failure reported through ODBC, thrown by value and caught by reference. The texts hold the
// diagnostic records of the failed call as the driver manager and the driver gave them, one line per
// record; the connect string is never part of them.
class CDBException {
public:
    CDBException(std::int16_t returnCode, std::string error, std::string stateNativeOrigin);

    // A failure found by this program itself rather than by a driver: return code SQL_ERROR, the
    // SQL state given, native code 0 and origin "[Vexlor]".
    static CDBException Program(const std::string& sqlState, const std::string& error);

    std::int16_t m_nRetCode;             // the return code of the failed call, e.g. -1 (SQL_ERROR)
    std::string m_strError;              // each record's message text without its origin, one line each
    std::string m_strStateNativeOrigin;  // "State:%s,Native:%ld,Origin:%s" for each record, one line each
};
