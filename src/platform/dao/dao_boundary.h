#pragma once

// Where the engine's errors become CDaoException, named by the DAO object whose operation failed.

#include <utility>

#include "platform/dao/core/engine_error.h"
#include "platform/dao/dao_exception.h"

namespace vexlor::dao {

inline CDaoException ToDaoException(const EngineError& error, const char* source) {
    CDaoException exception = CDaoException::Engine(error.code, error.description, source);
    for (const CDaoErrorInfo& driverError : error.driverErrors) {
        exception.AddError(driverError);
    }
    return exception;
}

// Runs one public operation and reports its engine errors under the DAO object's name.
template <typename Operation>
decltype(auto) AtDaoBoundary(const char* source, Operation&& operation) {
    try {
        return std::forward<Operation>(operation)();
    } catch (const EngineError& error) {
        throw ToDaoException(error, source);
    }
}

inline constexpr const char* kDatabaseSource = "DAO.Database";
inline constexpr const char* kQueryDefSource = "DAO.QueryDef";
inline constexpr const char* kRecordsetSource = "DAO.Recordset";
inline constexpr const char* kFieldSource = "DAO.Field";

}  // namespace vexlor::dao
