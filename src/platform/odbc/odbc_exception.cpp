/*
 * Turns the diagnostic records of a failed ODBC call into the two texts of an exception, one line
 * per record and in their order.
 */
#include "platform/odbc/odbc_exception.h"

#include <utility>

#include "platform/framework/text_format.h"

namespace vexlor::odbc {

using framework::FormatText;

CDBException::CDBException(std::int16_t returnCode, std::vector<OdbcDiagnostic> diagnostics)
    : m_nRetCode(returnCode), m_diagnostics(std::move(diagnostics)) {
    for (const OdbcDiagnostic& record : m_diagnostics) {
        m_strStateNativeOrigin +=
            FormatText("State:%s,Native:%ld,Origin:%s\n", record.state.c_str(), record.native, record.origin.c_str());
        m_strError += record.message + "\n";
    }
    // Without a record m_strError would stay empty, so it names the return code instead;
    // m_strStateNativeOrigin is then empty.
    if (m_diagnostics.empty()) {
        m_strError = FormatText("The ODBC call failed with return code %d and gave no diagnostics.\n", returnCode);
    }
}

CDBException CDBException::Program(const std::string& sqlState, const std::string& error) {
    return CDBException(kOdbcError, {OdbcDiagnostic{sqlState, 0, "[Vexlor]", error}});
}

}  // namespace vexlor::odbc
