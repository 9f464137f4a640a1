#pragma once

#include <memory>
#include <string>

#include "platform/dao/core/table_source.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao {

// What a database is opened from: its name (a Jet file's path), its connect text, the code page its
// texts are read in, and how long an ODBC data source, or a table linked to one, is waited for.
struct SourceRequest {
    const std::string& name;
    const std::string& connect;
    std::shared_ptr<const CodePage> codePage;
    unsigned odbcTimeoutSeconds;
};

// The data source registered for the connect text's kind: its prefix through the first ';' (the whole
// text when it has none), compared ignoring ASCII case. "ODBC;" opens an ODBC data source, ";" and the
// empty text a Jet file; any other kind raises 3170.
std::unique_ptr<DataSource> OpenDataSource(const SourceRequest& request);

}  // namespace vexlor::dao
