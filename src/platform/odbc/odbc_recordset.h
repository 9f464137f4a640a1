#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/odbc/odbc_field_exchange.h"

namespace vexlor::odbc {

class CDatabase;
class OdbcHandle;

// A read-only record set on an open CDatabase, opened with a full SELECT statement. The members
// bound by DoFieldExchange receive the current row's columns by position. Destruction closes it.
class CRecordset {
public:
    static constexpr int AFX_DB_USE_DEFAULT_TYPE = -1;
    enum OpenType : int {
        snapshot = 0,     // a static result: the rows as they were when the query ran
        forwardOnly = 3,  // rows as the driver streams them
    };
    enum OpenOptions : unsigned { none = 0, readOnly = 0x0004 };  // every record set here is read-only

    explicit CRecordset(CDatabase* database);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the statement with the database's query time-out and moves to the first row. A failure
    // raises CDBException and leaves the record set closed.
    virtual void Open(int openType, const std::string& sql, unsigned options = none);
    bool IsOpen() const;
    // True when there is no current row: past the last row, for an empty result, or when closed.
    bool IsEOF() const;
    // Moves to the next row; the bound members then hold its columns. Raises CDBException.
    void MoveNext();
    void Close();

    virtual void DoFieldExchange(CFieldExchange* fieldExchange);

protected:
    int m_nFields = 0;              // how many members DoFieldExchange binds
    int m_nDefaultType = snapshot;  // the open type for AFX_DB_USE_DEFAULT_TYPE

private:
    void Fetch();
    // A driver call that may wait on the data source, bounded by the query time-out.
    template <typename Call>
    std::int16_t Waiting(const OdbcHandle& statement, Call&& call) const;

    CDatabase* m_pDatabase;
    std::unique_ptr<OdbcHandle> m_statement;
    CFieldExchange m_fields;
    bool m_bEOF = true;
};

}  // namespace vexlor::odbc
