/*
 * Turns the tables and links of a database description into the rows of MSysObjects, the table
 * that lists the other objects. CatalogObjects first lists the entries as plain structs,
 * CatalogRow then encodes one of them into field bytes, and CatalogLayout supplies the column
 * layout that the encoding relies on. The definition pages of the local tables must be allocated
 * before CatalogObjects runs, because their page numbers become Ids. The enum of column positions
 * ties rows and layout together, so both have to change in step.
 */
#include "tools/mkmdb/catalog.h"

#include "tools/mkmdb/header_pages.h"
#include "tools/mkmdb/value_encoding.h"

namespace vexlor::mkmdb {

namespace {

// Parent of the three containers below. It appears only as a ParentId, since CatalogObjects adds
// no row for it.
constexpr std::int32_t kRootContainer = 0x0F000000;
constexpr std::int32_t kTablesContainer = 0x0F000001;
constexpr std::int32_t kDatabasesContainer = 0x0F000002;
constexpr std::int32_t kRelationshipsContainer = 0x0F000003;
constexpr std::int32_t kFirstLinkId = 0x00100000;
constexpr std::uint32_t kSystemObject = 0x80000000;
constexpr std::int16_t kLocalTableType = 1;
constexpr std::int16_t kContainerType = 3;
constexpr std::int16_t kOdbcLinkType = 4;
constexpr std::int16_t kAccessLinkType = 6;

// Positions of the columns in CatalogLayout, used to index both the layout and a row's fields. A
// column inserted in one list but not at the same place in the other would shift the values after
// it into the wrong columns. kColumnCount stays last, so that it equals the number of columns, 17.
enum CatalogColumn : std::size_t {
    kId,
    kParentId,
    kName,
    kType,
    kDateCreate,
    kDateUpdate,
    kOwner,
    kFlags,
    kDatabase,
    kConnect,
    kForeignName,
    kRmtInfoShort,
    kRmtInfoLong,
    kLv,
    kLvProp,
    kLvModule,
    kLvExtra,
    kColumnCount
};

// Keeps an absent text apart from an empty one: no value gives a Null field, while an empty string
// still goes through the encoder.
FieldBytes OptionalText(const JetFormat& format, const ColumnLayout& column, const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return EncodeTextValue(format, column, *text);
}

}  // namespace

TableLayout CatalogLayout(const JetFormat& format) {
    const std::vector<ColumnSpec> columns{{"Id", StoredType::Long},
                                          {"ParentId", StoredType::Long},
                                          {"Name", StoredType::Text},
                                          {"Type", StoredType::Integer},
                                          {"DateCreate", StoredType::DateTime},
                                          {"DateUpdate", StoredType::DateTime},
                                          {"Owner", StoredType::Binary},
                                          {"Flags", StoredType::Long},
                                          {"Database", StoredType::Memo},
                                          {"Connect", StoredType::Memo},
                                          {"ForeignName", StoredType::Text},
                                          {"RmtInfoShort", StoredType::Binary},
                                          {"RmtInfoLong", StoredType::Ole},
                                          {"Lv", StoredType::Ole},
                                          {"LvProp", StoredType::Ole},
                                          {"LvModule", StoredType::Ole},
                                          {"LvExtra", StoredType::Ole}};
    // The last argument turns text compression off, so catalog names are laid out the same way
    // whatever Database::compressText says.
    return MakeTableLayout(format, "MSysObjects", true, columns, false);
}

std::vector<CatalogObject> CatalogObjects(const std::vector<LocalTable>& tables,
                                          const std::vector<AccessLink>& accessLinks,
                                          const std::vector<OdbcLink>& odbcLinks) {
    std::vector<CatalogObject> objects{
        {kTablesContainer, kRootContainer, "Tables", kContainerType, kSystemObject, {}, {}, {}},
        {kDatabasesContainer, kRootContainer, "Databases", kContainerType, kSystemObject, {}, {}, {}},
        {kRelationshipsContainer, kRootContainer, "Relationships", kContainerType, kSystemObject, {}, {}, {}},
        {static_cast<std::int32_t>(kCatalogPage),
         kTablesContainer,
         "MSysObjects",
         kLocalTableType,
         kSystemObject,
         {},
         {},
         {}}};
    for (const LocalTable& table : tables) {
        objects.push_back({static_cast<std::int32_t>(table.definitionPage),
                           kTablesContainer,
                           table.name,
                           kLocalTableType,
                           0,
                           {},
                           {},
                           {}});
    }
    // One counter runs through both loops, so Access and ODBC links never share an Id: two Access
    // links and one ODBC link get 0x100000, 0x100001 and 0x100002.
    std::int32_t linkId = kFirstLinkId;
    for (const AccessLink& link : accessLinks) {
        objects.push_back(
            {linkId++, kTablesContainer, link.name, kAccessLinkType, 0, link.databasePath, {}, link.foreignName});
    }
    for (const OdbcLink& link : odbcLinks) {
        objects.push_back(
            {linkId++, kTablesContainer, link.name, kOdbcLinkType, 0, {}, link.connect, link.foreignName});
    }
    return objects;
}

// The layout must come from CatalogLayout, because its columns are picked by enum position.
std::vector<FieldBytes> CatalogRow(const JetFormat& format, const TableLayout& layout, const CatalogObject& object) {
    // Fields start out as Null, so the columns not assigned below, such as Owner and LvProp, need
    // no code of their own.
    std::vector<FieldBytes> fields(kColumnCount);
    fields[kId] = EncodeLong(object.id);
    fields[kParentId] = EncodeLong(object.parentId);
    fields[kName] = EncodeTextValue(format, layout.columns[kName], object.name);
    fields[kType] = EncodeInteger(object.type);
    fields[kDateCreate] = EncodeDateTime(kCreationDate);
    fields[kDateUpdate] = EncodeDateTime(kCreationDate);
    // The cast keeps the bit pattern: 0x80000000 becomes the Long -2147483648.
    fields[kFlags] = EncodeLong(static_cast<std::int32_t>(object.flags));
    fields[kDatabase] = OptionalText(format, layout.columns[kDatabase], object.database);
    fields[kConnect] = OptionalText(format, layout.columns[kConnect], object.connect);
    fields[kForeignName] = OptionalText(format, layout.columns[kForeignName], object.foreignName);
    return fields;
}

}  // namespace vexlor::mkmdb
