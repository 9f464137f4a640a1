/*
 * Builds the engine's error for a failed connect or call and appends the driver's diagnostic
 * records to it in the order the exception holds them. With no records, the engine's error stands
 * alone.
 */
#include "platform/dao/odbc/odbc_failure.h"

#include "platform/dao/core/engine_errors.h"
#include "platform/framework/text_format.h"

namespace vexlor::dao::odbc {

using framework::FormatText;
using vexlor::odbc::CDBException;
using vexlor::odbc::OdbcDiagnostic;
namespace {

constexpr const char* kDriverSource = "ODBC";

EngineError WithDriverErrors(EngineError error, const CDBException& failure) {
    for (const OdbcDiagnostic& record : failure.m_diagnostics) {
        // Origin and message are joined without a separator, so any space between them must
        // already be in the record's own texts.
        error.driverErrors.push_back(CDaoErrorInfo{
            static_cast<std::int32_t>(record.native), kDriverSource,
            FormatText("%s%s (SQL state %s)", record.origin.c_str(), record.message.c_str(), record.state.c_str())});
    }
    return error;
}

}  // namespace

EngineError ConnectionFailed(const std::string& dataSourceName, const CDBException& failure) {
    return WithDriverErrors(errors::Raise(errors::kOdbcConnectionFailed, {dataSourceName}), failure);
}

EngineError CallFailed(const CDBException& failure) {
    return WithDriverErrors(errors::Raise(errors::kOdbcCallFailed), failure);
}

}  // namespace vexlor::dao::odbc
