/*
 * Turns a table name, written in any case, into a table read over a shared ODBC connection. A
 * lookup first tries the tables already opened; a miss searches the data source's list for the
 * listed spelling, quotes it and builds the table from it. Both the list and the opened tables
 * stay for the life of the object, so a table added to the data source after the list was fetched
 * is not found.
 */
#include "platform/dao/odbc/odbc_data_source.h"

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/odbc/odbc_failure.h"
#include "platform/dao/odbc/odbc_table.h"
#include "platform/dao/odbc/wide_text.h"
#include "platform/dao/text/text_order.h"
#include "platform/odbc/odbc_exception.h"

namespace vexlor::dao::odbc {

using vexlor::odbc::CDatabase;
using vexlor::odbc::CDBException;

OdbcDataSource::OdbcDataSource(std::shared_ptr<const CDatabase> database, std::shared_ptr<const CodePage> codePage)
    : m_database(std::move(database)), m_codePage(std::move(codePage)) {
}

std::shared_ptr<TableSource> OdbcDataSource::FindTable(const std::string& name) {
    const std::string key = FoldedText(name, *m_codePage);
    if (const auto known = m_tables.find(key); known != m_tables.end()) {
        return known->second;
    }
    // The constructor prepares a query and may throw, so the map gains a table just when it could
    // be opened; a failed name is tried afresh next time.
    auto table = std::make_shared<OdbcTable>(m_database, name, QuotedNameOf(name), m_codePage);
    m_tables.emplace(key, table);
    return table;
}

const std::vector<OdbcTableName>& OdbcDataSource::ListedTables() {
    if (!m_listedTables) {
        // A failed request leaves the optional empty, so the next lookup asks again.
        try {
            m_listedTables = ListTables(*m_database);
        } catch (const CDBException& failure) {
            throw CallFailed(failure);
        }
    }
    return *m_listedTables;
}

// The listed table of that name: one spelt exactly so if there is one, else the first listed. A bare
// name found in one schema only is read from that schema; found in several, from the one the data
// source itself chooses for the bare name.
std::u16string OdbcDataSource::QuotedNameOf(const std::string& name) {
    // The first dot splits the name: "a.b.c" means table "b.c" in schema "a".
    const auto dot = name.find('.');
    const std::string schema = dot == std::string::npos ? std::string() : name.substr(0, dot);
    const std::string table = dot == std::string::npos ? name : name.substr(dot + 1);

    const OdbcTableName* chosen = nullptr;
    bool exact = false;
    bool severalSchemas = false;
    for (const OdbcTableName& listed : ListedTables()) {
        const std::string listedName = CodePageText(listed.name, *m_codePage);
        const std::string listedSchema = CodePageText(listed.schema, *m_codePage);
        if (!TextEquals(listedName, table, *m_codePage) ||
            (dot != std::string::npos && !TextEquals(listedSchema, schema, *m_codePage))) {
            continue;
        }
        // Compares with the match chosen so far, so it must come before chosen is replaced.
        severalSchemas = severalSchemas || (chosen != nullptr && chosen->schema != listed.schema);
        // For "Orders", a listed "ORDERS" gives way to a later "Orders", which then stays even if
        // another "Orders" follows.
        if (chosen == nullptr || (!exact && listedName == table)) {
            chosen = &listed;
            exact = listedName == table;
        }
    }
    if (chosen == nullptr) {
        throw errors::Raise(errors::kTableNotFound, {name});
    }
    const char quote = m_database->GetIdentifierQuoteChar();
    std::u16string quotedTable = QuotedIdentifier(chosen->name, quote);
    if (chosen->schema.empty() || severalSchemas) {
        return quotedTable;
    }
    return QuotedIdentifier(chosen->schema, quote) + u"." + quotedTable;
}

}  // namespace vexlor::dao::odbc
