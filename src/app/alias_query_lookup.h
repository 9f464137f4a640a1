#pragma once

#include "scanner/alias_lookup.h"

namespace vexlor::dao {
class CDaoRecordset;
}  // namespace vexlor::dao

namespace vexlor::app {

// The alias lookup over the run's prepared AliasQuery record set: each attach text is set as the
// parameter PARAM0 and the record set re-queried; no SQL text is built from a script.
class AliasQueryLookup : public scanner::AttachAliasLookup {
public:
    explicit AliasQueryLookup(dao::CDaoRecordset& aliasQuery) : m_aliasQuery(aliasQuery) {}

    // Several rows for one name: the first row reached decides, as the record count then is 1.
    // A Null MODULE matches neither module name.
    std::optional<std::string> FindModule(const std::string& attachName) override;

private:
    dao::CDaoRecordset& m_aliasQuery;
};

}  // namespace vexlor::app
