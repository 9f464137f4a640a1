/*
 * Answers one attach text by running the shared record set again with it, so each call replaces
 * the rows of the last; any record count but 1 gives no value.
 */
#include "app/alias_query_lookup.h"

#include "platform/dao/dao_recordset.h"

namespace vexlor::app {

using dao::COleVariant;
using dao::VT_BSTR;
using dao::VT_BSTRT;

std::optional<std::string> AliasQueryLookup::FindModule(const std::string& attachName) {
    m_aliasQuery.SetParamValue("PARAM0", COleVariant(attachName, VT_BSTRT));
    m_aliasQuery.Requery();
    if (m_aliasQuery.GetRecordCount() != 1) {
        return std::nullopt;
    }
    COleVariant module = m_aliasQuery.GetFieldValue("[MODULE]");
    if (module.IsNull()) {
        return std::nullopt;
    }
    module.ChangeType(VT_BSTR);
    return module.TakeText();
}

}  // namespace vexlor::app
