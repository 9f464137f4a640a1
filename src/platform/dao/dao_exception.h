#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/core/error_info.h"

namespace vexlor::dao {

// The framework's own failure numbers (an engine error carries none).
enum AfxDaoError : int {
    NO_AFX_DAO_ERROR = 0,
    AFX_DAO_ERROR_ENGINE_INITIALIZATION = 1,
    AFX_DAO_ERROR_DFX_BIND = 2,
    AFX_DAO_ERROR_OBJECT_NOT_OPEN = 3,
};

// A database failure, thrown by value and caught by reference.
class CDaoException {
public:
    CDaoException() = default;
    // An engine error: scode 0x800A0000 | code, the error list holds this one error, current.
    static CDaoException Engine(std::int32_t errorCode, std::string description, std::string source = "DAO.Database");
    // A failure of the class layer itself: no error details.
    static CDaoException Framework(AfxDaoError error);

    std::int32_t m_scode = 0;
    int m_nAfxDaoError = NO_AFX_DAO_ERROR;
    // The current error details; null when the failure carries none.
    std::shared_ptr<const CDaoErrorInfo> m_pErrorInfo;

    // The errors of the failed operation, and selecting one of them as the current error.
    short GetErrorCount() const;
    void GetErrorInfo(int index);
    void AddError(CDaoErrorInfo error);

    // The framework's description of a failure without error details.
    std::string FrameworkDescription() const;

private:
    std::vector<CDaoErrorInfo> m_errors;
};

}  // namespace vexlor::dao
