/*
 * Words a failure for the user by rethrowing it and letting the first matching handler choose the
 * text.
 */
#include "app/failure_message.h"

#include <new>

#include "platform/dao/dao_exception.h"
#include "platform/framework/file_exception.h"
#include "platform/odbc/odbc_exception.h"

namespace vexlor::app {

using dao::CDaoException;
using framework::CFileException;
using odbc::CDBException;

std::string StoppedMessage(const std::exception_ptr& failure) {
    try {
        // The pointer must hold an exception: rethrowing an empty one is undefined.
        std::rethrow_exception(failure);
    } catch (const CFileException& error) {
        return "The program stopped: " + error.Describe();
    } catch (const CDaoException& error) {
        // The engine's own description is used when there is error information; the pointer may be
        // null.
        return "The program stopped on a database error: " +
               (error.m_pErrorInfo ? error.m_pErrorInfo->m_strDescription : error.FrameworkDescription());
    } catch (const CDBException& error) {
        return "The program stopped on a data source error: " + error.m_strError;
    } catch (const std::bad_alloc&) {
        // Stands before std::exception, its base, which would otherwise catch it and show the
        // library's what().
        return "The program stopped: Out of memory.";
    } catch (const std::exception& error) {
        return StoppedMessage(std::string(error.what()));
    } catch (...) {
        return "The program stopped on an unexpected failure.";
    }
}

std::string StoppedMessage(const std::string& reason) {
    return "The program stopped: " + reason;
}

}  // namespace vexlor::app
