/*
 * Chooses how to open a database from the start of its connect text. OpenDataSource cuts out the
 * kind, looks it up in a constant table and calls the matching factory with the whole request. A
 * kind without an entry raises an error.
 */
#include "platform/dao/engine/data_source_registry.h"

#include <string_view>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/jet/jet_data_source.h"
#include "platform/dao/odbc/odbc_sources.h"
#include "platform/dao/text/plain_text.h"

namespace vexlor::dao {
namespace {

using SourceFactory = std::unique_ptr<DataSource> (*)(const SourceRequest& request);

struct RegisteredSource {
    std::string_view kind;
    SourceFactory open;
};

std::unique_ptr<DataSource> OpenJetFile(const SourceRequest& request) {
    // The time-out is passed on here for tables in the file that link to ODBC sources.
    return std::make_unique<jet::JetDataSource>(request.name, request.codePage,
                                                std::make_unique<OdbcLinkedTables>(request.odbcTimeoutSeconds));
}

std::unique_ptr<DataSource> OpenOdbc(const SourceRequest& request) {
    return OpenOdbcDataSource(request.connect, request.codePage, request.odbcTimeoutSeconds);
}

// Kinds are compared whole, not as prefixes, so the empty entry does not catch unknown kinds.
constexpr RegisteredSource kSources[] = {
    {"ODBC;", OpenOdbc},
    {";", OpenJetFile},  // a Jet file opened with options
    {"", OpenJetFile},
};

// "ODBC;DSN=x" gives "ODBC;" and ";x" gives ";", but "ODBC" without a semicolon stays "ODBC" and
// matches no entry.
std::string_view KindOf(std::string_view connect) {
    const auto semicolon = connect.find(';');
    return semicolon == std::string_view::npos ? connect : connect.substr(0, semicolon + 1);
}

}  // namespace

std::unique_ptr<DataSource> OpenDataSource(const SourceRequest& request) {
    const std::string_view kind = KindOf(request.connect);
    for (const RegisteredSource& source : kSources) {
        if (SameAsciiLetters(kind, source.kind)) {
            return source.open(request);
        }
    }
    throw errors::Raise(errors::kInstallableIsamNotFound);
}

}  // namespace vexlor::dao
