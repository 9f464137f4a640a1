#pragma once

#include <memory>
#include <string>

#include "platform/dao/ole_variant.h"

namespace vexlor::dao {

class CDaoDatabase;
class DaoPreparedQuery;

// A query definition; created without a name it is temporary and never saved.
class CDaoQueryDef {
public:
    explicit CDaoQueryDef(CDaoDatabase* database);
    ~CDaoQueryDef();
    CDaoQueryDef(const CDaoQueryDef&) = delete;
    CDaoQueryDef& operator=(const CDaoQueryDef&) = delete;

    // Parses the SQL and finds its tables: a syntax error or an unknown table raises CDaoException.
    // As in Jet, a name that is no column becomes a parameter (3061 at the open when it has no value).
    void Create(const std::string& name, const std::string& sql);
    void SetParamValue(const std::string& name, const COleVariant& value);
    bool IsOpen() const;
    void Close();

    // For the dao layer's own objects.
    const std::shared_ptr<DaoPreparedQuery>& Prepared() const { return m_query; }
    CDaoDatabase* Database() const { return m_pDatabase; }

private:
    CDaoDatabase* m_pDatabase;
    std::shared_ptr<DaoPreparedQuery> m_query;
};

}  // namespace vexlor::dao
