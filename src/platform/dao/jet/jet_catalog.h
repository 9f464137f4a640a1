#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/jet/jet_table.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao::jet {

enum class CatalogType : int { LocalTable = 1, OdbcLink = 4, SavedQuery = 5, AccessLink = 6 };

struct CatalogEntry {
    std::string name;
    CatalogType type = CatalogType::LocalTable;
    std::uint32_t id = 0;     // a local table's definition page
    std::string database;     // AccessLink: the path of the other file
    std::string foreignName;  // links: the table's name over there
    std::string connect;      // OdbcLink: the connect text (may hold a password: never shown)
};

// The objects of a Jet file that a query can name, read from MSysObjects (whose definition is always
// at page 2) without the library's catalog reader, which parses property blobs and hangs on damaged ones.
class JetCatalog {
public:
    JetCatalog(const std::shared_ptr<const MdbDatabase>& database, const std::shared_ptr<const JetTextDecoder>& text,
               const CodePage& codePage);

    // The entry with this name, compared without regard to case; tables and links before queries.
    const CatalogEntry* Find(const std::string& name) const;
    // Every entry, in the catalog's order.
    const std::vector<CatalogEntry>& Entries() const { return m_entries; }

private:
    std::vector<CatalogEntry> m_entries;
    const CodePage& m_codePage;
};

}  // namespace vexlor::dao::jet
