#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/mkmdb/row_encoder.h"

namespace vexlor::mkmdb {

// The catalog table's definition page, where every reader looks for it.
constexpr std::uint32_t kCatalogPage = 2;

// One row of MSysObjects.
struct CatalogObject {
    std::int32_t id;
    std::int32_t parentId;
    std::string name;
    std::int16_t type;
    std::uint32_t flags;
    std::optional<std::string> database;     // Type 6: path of the linked Access file
    std::optional<std::string> connect;      // Type 4: the ODBC connect string
    std::optional<std::string> foreignName;  // links: the table's name at its source
};

struct LocalTable {
    std::string name;
    std::uint32_t definitionPage;
};

// MSysObjects with the columns of the catalog Access writes (Id, ParentId, Name, Type, DateCreate,
// DateUpdate, Owner, Flags, Database, Connect, ForeignName, RmtInfoShort, RmtInfoLong, Lv, LvProp,
// LvModule, LvExtra).
TableLayout CatalogLayout(const JetFormat& format);

// The catalog's rows: the containers Tables, Databases and Relationships, MSysObjects itself, then
// the local tables (Id = definition page), the tables linked to Access files (Type 6) and to ODBC
// data sources (Type 4). Links get Ids from 0x100000 on, above every page a Jet file can have.
std::vector<CatalogObject> CatalogObjects(const std::vector<LocalTable>& tables,
                                          const std::vector<AccessLink>& accessLinks,
                                          const std::vector<OdbcLink>& odbcLinks);

// A catalog row as fields of CatalogLayout; dates are the creation date, the other columns Null.
std::vector<FieldBytes> CatalogRow(const JetFormat& format, const TableLayout& layout, const CatalogObject& object);

}  // namespace vexlor::mkmdb
