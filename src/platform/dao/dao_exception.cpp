/*
 * Builds the two kinds of database exception and manages their error details. Engine fills the
 * scode and the error list; Framework sets only the class-layer number, so its list stays empty
 * and its details null. AddError and GetErrorInfo decide which listed error is the current one.
 */
#include "platform/dao/dao_exception.h"

#include <utility>

namespace vexlor::dao {

CDaoException CDaoException::Engine(std::int32_t errorCode, std::string description, std::string source) {
    CDaoException exception;
    // Code 3024 is 0xBD0, giving 0x800A0BD0; the cast to signed makes the result negative.
    exception.m_scode = static_cast<std::int32_t>(0x800A0000u | static_cast<std::uint32_t>(errorCode));
    exception.AddError(CDaoErrorInfo{errorCode, std::move(source), std::move(description)});
    return exception;
}

CDaoException CDaoException::Framework(AfxDaoError error) {
    CDaoException exception;
    exception.m_nAfxDaoError = error;
    return exception;
}

short CDaoException::GetErrorCount() const {
    return static_cast<short>(m_errors.size());
}

void CDaoException::GetErrorInfo(int index) {
    // An index out of range is ignored and the current error stays selected.
    if (index >= 0 && static_cast<std::size_t>(index) < m_errors.size()) {
        m_pErrorInfo = std::make_shared<const CDaoErrorInfo>(m_errors[static_cast<std::size_t>(index)]);
    }
}

void CDaoException::AddError(CDaoErrorInfo error) {
    m_errors.push_back(std::move(error));
    // Only the first error added becomes current by itself; later ones must be selected through
    // GetErrorInfo.
    if (!m_pErrorInfo) {
        m_pErrorInfo = std::make_shared<const CDaoErrorInfo>(m_errors.back());
    }
}

std::string CDaoException::FrameworkDescription() const {
    switch (m_nAfxDaoError) {
    case AFX_DAO_ERROR_ENGINE_INITIALIZATION:
        return "The database engine could not be started.";
    case AFX_DAO_ERROR_DFX_BIND:
        return "A record set field could not be bound to its column.";
    case AFX_DAO_ERROR_OBJECT_NOT_OPEN:
        return "The database object is not open.";
    default:
        return "No error of the class layer.";
    }
}

}  // namespace vexlor::dao
