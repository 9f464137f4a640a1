#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexlor::odbc {

// The return code of a failed ODBC call (SQL_ERROR).
inline constexpr std::int16_t kOdbcError = -1;

// One diagnostic record of a failed call, as the driver manager or the driver gave it.
struct OdbcDiagnostic {
    std::string state;    // the SQL state, e.g. "08001"
    long native = 0;      // the driver's own error number
    std::string origin;   // the bracketed names that open the message, e.g. "[unixODBC][Driver Manager]"
    std::string message;  // the rest of the message, without a closing line end
};

// A failure reported through ODBC, thrown by value and caught by reference. The texts hold the
// diagnostic records of the failed call, one line per record; the connect string is never part of them.
class CDBException {
public:
    CDBException(std::int16_t returnCode, std::vector<OdbcDiagnostic> diagnostics);

    // A failure found by this program itself rather than by a driver: return code SQL_ERROR, the
    // SQL state given, native code 0 and origin "[Vexlor]".
    static CDBException Program(const std::string& sqlState, const std::string& error);

    std::int16_t m_nRetCode;                    // the return code of the failed call, e.g. -1 (SQL_ERROR)
    std::string m_strError;                     // each record's message text without its origin, one line each
    std::string m_strStateNativeOrigin;         // "State:%s,Native:%ld,Origin:%s" for each record, one line each
    std::vector<OdbcDiagnostic> m_diagnostics;  // the records themselves, in the driver's order
};

}  // namespace vexlor::odbc
