#pragma once

// The ODBC layer (src/platform/odbc): connections, statements and record sets over unixODBC, the
// only place its headers are included. It may use the framework.

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/settings.h"

namespace vexlor::odbc {

class CRecordset;
struct OdbcConnection;

// A connection to an ODBC data source through the driver manager. The program has no connect
// dialog: every connect is made from the full connect string, without prompting.
class CDatabase {
public:
    static constexpr unsigned kDefaultTimeout = framework::kDefaultOdbcLoginTimeoutSeconds;

    enum OpenOptions : unsigned {
        openReadOnly = 0x0002,  // read-only access: asked of the driver, and of the server's session where it has one
        noOdbcDialog = 0x0008,  // never prompt for missing connect attributes
    };

    // The login and query time-outs start at kDefaultTimeout seconds; the caller sets its own with
    // SetLoginTimeout and SetQueryTimeout.
    CDatabase();
    ~CDatabase();  // closes when open
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects with the connect string. False when the driver declined without an error; every
    // failure raises CDBException, whose texts never include the connect string.
    bool OpenEx(const std::string& connect, unsigned options = 0);
    bool IsOpen() const;
    // Closes the record sets still open on the connection, then disconnects. A failed disconnect
    // raises CDBException; the connection is released either way.
    void Close();

    // Seconds to wait for the data source. The login time-out covers connecting; the query time-out
    // covers each request on the open connection and each record set's statement. Both take effect
    // at the next OpenEx; the query time-out also at the next CRecordset::Open.
    void SetLoginTimeout(unsigned seconds) { m_dwLoginTimeout = seconds; }
    void SetQueryTimeout(unsigned seconds) { m_dwQueryTimeout = seconds; }
    unsigned GetQueryTimeout() const { return m_dwQueryTimeout; }

    // The character the driver puts around identifiers that need quoting, learnt at OpenEx; a space
    // when the driver quotes none.
    char GetIdentifierQuoteChar() const { return m_chIDQuoteChar; }
    // The file name of the driver (SQL_DRIVER_NAME, e.g. "psqlodbcw.so"), learnt at OpenEx.
    const std::string& GetDriverName() const { return m_strDriverName; }

private:
    friend class CRecordset;
    friend class OdbcStatement;
    OdbcConnection& Connection() const;
    // Makes the session's later transactions read-only (PostgreSQL) or its statements (SQLite);
    // closes the connection and raises CDBException when the server refuses.
    void MakeSessionReadOnly(const std::string& dbmsName);
    void RegisterRecordset(CRecordset* recordset);
    void UnregisterRecordset(CRecordset* recordset);

    unsigned m_dwLoginTimeout = kDefaultTimeout;
    unsigned m_dwQueryTimeout = kDefaultTimeout;
    char m_chIDQuoteChar = ' ';
    std::string m_strDriverName;
    std::unique_ptr<OdbcConnection> m_connection;
    std::vector<CRecordset*> m_openRecordsets;
};

}  // namespace vexlor::odbc
