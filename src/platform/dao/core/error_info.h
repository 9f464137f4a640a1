#pragma once

#include <cstdint>
#include <string>

namespace vexlor::dao {

// One error reported by the database engine.
struct CDaoErrorInfo {
    std::int32_t m_lErrorCode = 0;  // Jet's error number, e.g. 3024
    std::string m_strSource;        // e.g. "DAO.Database"
    std::string m_strDescription;   // written by us, e.g. "Could not find file '/x.mdb'."
};

}  // namespace vexlor::dao
