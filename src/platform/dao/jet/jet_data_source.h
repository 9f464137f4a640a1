#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dao/core/foreign_links.h"
#include "platform/dao/core/table_source.h"
#include "platform/dao/jet/jet_catalog.h"
#include "platform/dao/jet/jet_file.h"
#include "platform/dao/jet/mdb_library.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao::jet {

// The tables of a Jet file: its own tables, and tables linked to other Access files, which are
// followed to those files transparently (links to ODBC data sources go to the ODBC side). Every link
// is resolved once, when the file is opened: a query opens exactly the files found then, so a file
// that appears later in a place searched earlier (a report named like a linked file) is never read.
class JetDataSource final : public DataSource {
public:
    // Opens and checks the file, and the files its links lead to as far as queries follow them;
    // throws EngineError (3024, 3051, 3343, 3049 ...) for the file itself (a linked file's error is
    // raised by the query that uses it). Tables linked to ODBC data sources are opened by foreignLinks.
    JetDataSource(const std::string& path, std::shared_ptr<const CodePage> codePage,
                  std::unique_ptr<ForeignLinks> foreignLinks);

    std::shared_ptr<TableSource> FindTable(const std::string& name) override;
    // The Access files that its links (and theirs) lead to, for a link to no file the places it would
    // be found in, and the files of the ODBC data sources its links name.
    std::vector<std::string> LinkedFiles() override;
    // The General order of the file's version: Jet3's for a Jet3 file, else Jet4's. Files made with
    // another sort order (page 0 names it) are compared by General too, the one the engine has tables of.
    JetSortOrder TextSortOrder() const override;

private:
    struct OpenedFile;
    std::shared_ptr<OpenedFile> Open(const std::string& path);
    void ResolveLinks();
    void ResolveLinksOf(OpenedFile& file, int linkDepth, std::vector<std::shared_ptr<OpenedFile>>& next);
    void List(const std::string& path);
    std::shared_ptr<TableSource> Resolve(const OpenedFile& file, const std::string& name, int linkDepth);
    std::shared_ptr<TableSource> FollowAccessLink(const OpenedFile& file, const CatalogEntry& link, int linkDepth);

    std::shared_ptr<const CodePage> m_codePage;
    std::unique_ptr<ForeignLinks> m_foreignLinks;
    std::map<std::string, std::shared_ptr<OpenedFile>> m_files;  // by canonical path
    std::map<std::string, EngineError> m_unopenedFiles;          // linked files that failed to open, likewise
    std::shared_ptr<OpenedFile> m_main;
    std::vector<std::string> m_linkedFiles;
    std::set<std::string> m_listed;                                // m_linkedFiles and the main file, canonical
    std::map<std::string, std::shared_ptr<TableSource>> m_tables;  // by folded name
};

}  // namespace vexlor::dao::jet
