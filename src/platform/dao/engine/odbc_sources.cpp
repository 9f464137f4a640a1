/*
 * Opens ODBC databases and linked tables for the engine. Both entry points look up the code page
 * first and connect second, so a bad code page setting fails before any connection is tried.
 */
#include "platform/dao/engine/odbc_sources.h"

#include "platform/dao/dao_exception.h"
#include "platform/dao/odbc/odbc_connect.h"
#include "platform/dao/odbc/odbc_data_source.h"
#include "platform/dao/odbc/odbc_table.h"
#include "platform/dao/odbc/wide_text.h"
#include "platform/dao/text/code_page.h"
#include "platform/framework/settings.h"
#include "platform/odbc/odbc_catalog.h"

namespace dao {
namespace {

// The code page of the engine's texts, as the open database has it.
std::shared_ptr<const CodePage> EngineCodePage() {
    // A null result is turned into an exception here, so callers may dereference the code page
    // unchecked.
    auto codePage = CodePage::Named(CurrentSettings().codePage);
    if (!codePage) {
        throw CDaoException::Framework(AFX_DAO_ERROR_ENGINE_INITIALIZATION);
    }
    return codePage;
}

}  // namespace

std::unique_ptr<DataSource> OpenOdbcDataSource(const std::string& connect) {
    auto codePage = EngineCodePage();
    return std::make_unique<odbc::OdbcDataSource>(odbc::Connect(connect), std::move(codePage));
}

std::shared_ptr<TableSource> OpenOdbcLinkedTable(const std::string& connect, const std::string& foreignName) {
    auto codePage = EngineCodePage();
    auto database = odbc::SharedConnection(connect);
    // Must be built before the return statement, which moves away both database and codePage.
    const std::u16string quotedName =
        QuotedName(odbc::WideText(foreignName, *codePage), database->GetIdentifierQuoteChar());
    return std::make_shared<odbc::OdbcTable>(std::move(database), foreignName, quotedName, std::move(codePage));
}

}  // namespace dao
