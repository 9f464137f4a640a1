#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dao/core/table_source.h"
#include "platform/dao/text/code_page.h"
#include "platform/dao/text/text_order.h"

namespace vexlor::dao {

// An object that lives on an open database and is closed with it (query definitions, record sets).
class DaoEngineObject {
public:
    virtual void CloseWithDatabase() = 0;

protected:
    ~DaoEngineObject() = default;
};

// The engine's side of an open database: where its tables come from, the code page of its texts and
// the order they compare in, and the objects open on it.
class DaoEngineDatabase {
public:
    // The data source the connect text's kind names (engine/data_source_registry.h), its texts read in
    // the code page, an ODBC data source waited for at most odbcTimeoutSeconds. Throws dao::EngineError.
    static std::shared_ptr<DaoEngineDatabase> Open(const std::string& name, const std::string& connect,
                                                   std::shared_ptr<const dao::CodePage> codePage,
                                                   unsigned odbcTimeoutSeconds);

    bool IsOpen() const { return m_tables != nullptr; }
    // Closes every object still open on the database, then lets go of its tables and files.
    void Close();

    // Throws EngineError 3420 once the database is closed.
    dao::DataSource& Tables() const;
    const std::shared_ptr<const dao::CodePage>& CodePage() const { return m_codePage; }
    const std::shared_ptr<const dao::TextOrder>& TextOrder() const { return m_textOrder; }

    void Register(DaoEngineObject& object);
    void Unregister(DaoEngineObject& object);

    DaoEngineDatabase(std::unique_ptr<dao::DataSource> tables, std::shared_ptr<const dao::CodePage> codePage);

private:
    std::unique_ptr<dao::DataSource> m_tables;
    std::shared_ptr<const dao::CodePage> m_codePage;
    std::shared_ptr<const dao::TextOrder> m_textOrder;  // by the sort order of the tables' source
    std::vector<DaoEngineObject*> m_objects;
};

}  // namespace vexlor::dao
