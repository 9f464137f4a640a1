#include "platform/odbc/odbc_exception.h"

#include <utility>

CDBException::CDBException(std::int16_t returnCode, std::string error, std::string stateNativeOrigin)
    : m_nRetCode(returnCode), m_strError(std::move(error)), m_strStateNativeOrigin(std::move(stateNativeOrigin)) {
}

CDBException CDBException::Program(const std::string& sqlState, const std::string& error) {
    return CDBException(kOdbcError, error + "\n", "State:" + sqlState + ",Native:0,Origin:[Vexlor]\n");
}
