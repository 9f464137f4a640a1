#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/core/error_info.h"

namespace vexlor::dao {

// An error of the engine: Jet's error number and our description. Thrown by value inside the dao
// layer; each public operation turns it into a CDaoException carrying that operation's DAO source
// (dao_boundary.h).
struct EngineError {
    std::int32_t code = 0;
    std::string description;
    std::vector<CDaoErrorInfo> driverErrors;  // an ODBC driver's own errors, listed after this one
};

}  // namespace vexlor::dao
