#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/dao_exception.h"

namespace dao {

// An error of the engine: Jet's error number and our description. Thrown by value inside the dao
// layer; each public operation turns it into a CDaoException carrying that operation's DAO source.
struct EngineError {
    std::int32_t code = 0;
    std::string description;
    std::vector<CDaoErrorInfo> driverErrors;  // an ODBC driver's own errors, listed after this one
};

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

}  // namespace dao
