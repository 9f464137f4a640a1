#pragma once

#include <string>

#include "platform/framework/settings.h"

namespace vexlor::dao {

// The engine's settings for the databases opened on it: the code page their texts are read in, and
// how long a database backed by an ODBC data source, or a table linked to one, waits for it. A plain
// value owned by its caller; a database takes its values when it opens.
class CDaoWorkspace {
public:
    // The code page name the engine reads texts in when none is set.
    static constexpr const char* kDefaultCodePage = framework::kDefaultCodePage;
    // The seconds an ODBC data source has to answer when none is set.
    static constexpr unsigned kDefaultLoginTimeout = framework::kDefaultOdbcLoginTimeoutSeconds;

    CDaoWorkspace() = default;

    // An iconv name ("WINDOWS-1252", "ISO-8859-15", ...); a name the system does not know makes every
    // Open on the workspace fail with engine initialization.
    void SetCodePage(std::string codePage) { m_codePage = std::move(codePage); }
    const std::string& GetCodePage() const { return m_codePage; }

    // Seconds to connect to an ODBC data source, and to wait for each of its answers; 0 waits without end.
    void SetLoginTimeout(unsigned seconds) { m_loginTimeout = seconds; }
    unsigned GetLoginTimeout() const { return m_loginTimeout; }

private:
    std::string m_codePage = framework::kDefaultCodePage;
    unsigned m_loginTimeout = kDefaultLoginTimeout;
};

}  // namespace vexlor::dao
