#pragma once

// The database engine (src/platform/dao): DAO-style classes over an engine of our own that reads Jet
// files through mdbtools (jet/) and ODBC data sources (odbc/), with an SQL subset (sql/). It never
// writes a file. It may use platform/odbc and the framework.

#include <memory>
#include <string>
#include <vector>

#include "platform/dao/dao_workspace.h"

namespace vexlor::dao {

class DaoEngineDatabase;  // the engine's open file (defined inside the dao layer)

// A database opened through the engine: a Jet file by path with connect "" (never written,
// whatever the flags say), or an ODBC data source with no name and an "ODBC;..." connect text.
class CDaoDatabase {
public:
    CDaoDatabase() = default;  // on the default workspace
    // On a copy of the workspace: its code page and ODBC time-out hold for every Open.
    explicit CDaoDatabase(const CDaoWorkspace& workspace) : m_workspace(workspace) {}
    ~CDaoDatabase();  // closes when open
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Throws CDaoException: 3024 file not found, 3343 unrecognized format, 3051 cannot open, ...;
    // engine initialization when the workspace's code page is unknown.
    void Open(const std::string& name, bool exclusive = false, bool readOnly = false, const std::string& connect = "");
    bool IsOpen() const;
    // Closes the database and every record set and query definition still open on it.
    void Close();
    // The other Access files its tables link to, as deep as queries follow links (for a link to a file
    // that is not there, where it would be found), and the existing files of the ODBC data sources its
    // links name. Found when the database was opened. Throws CDaoException when closed.
    std::vector<std::string> LinkedFiles() const;

    // For the dao layer's own objects; throws CDaoException (object not open) when closed.
    const std::shared_ptr<DaoEngineDatabase>& Engine() const;

private:
    CDaoWorkspace m_workspace;
    std::shared_ptr<DaoEngineDatabase> m_engine;
};

}  // namespace vexlor::dao
