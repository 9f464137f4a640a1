#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dao/core/table_source.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao {

// The tables a Jet file links to data sources that are no Access files (ODBC data sources), opened by
// the source that reads them, so the reader of Jet files knows none of those sources.
class ForeignLinks {
public:
    virtual ~ForeignLinks() = default;
    // The table of the link (named so in its database) that its connect text and foreign name lead to.
    virtual std::shared_ptr<TableSource> Open(const std::string& linkName, const std::string& connect,
                                              const std::string& foreignName,
                                              std::shared_ptr<const CodePage> codePage) = 0;
    // The existing files a connection with the link's connect text would use; nothing is connected.
    virtual std::vector<std::string> Files(const std::string& connect) const = 0;
};

}  // namespace vexlor::dao
