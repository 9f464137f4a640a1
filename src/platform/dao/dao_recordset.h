#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dao/core/deferred_text.h"
#include "platform/dao/ole_variant.h"

namespace vexlor::dao {

class CDaoDatabase;
class CDaoQueryDef;
class CDaoFieldExchange;
class DaoCursor;
class DaoPreparedQuery;

enum DaoOpenType : int {
    AFX_DAO_USE_DEFAULT_TYPE = -1,
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
};
enum DaoOpenOption : int { dbReadOnly = 4 };

// A record set on a database. Every record set is read-only whatever the options say: the file
// is never written. A snapshot does not change while it is open. A failed open leaves it closed.
// Opening finds the tables and the bound columns (a missing one fails the open) but reads no rows:
// the first question about the rows (IsEOF, a move, a field, the count) reads them, and an error
// of that read is raised there, with the record set open.
class CDaoRecordset {
public:
    explicit CDaoRecordset(CDaoDatabase* database);
    virtual ~CDaoRecordset();  // closes when open
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    // SQL text, a bare table name, or null for GetDefaultSQL(). A bare table name selects the
    // columns bound by DoFieldExchange, which must all exist.
    virtual void Open(int openType = AFX_DAO_USE_DEFAULT_TYPE, const char* sql = nullptr, int options = 0);
    virtual void Open(CDaoQueryDef* queryDef, int openType = dbOpenDynaset, int options = 0);
    bool IsOpen() const;
    void Close();

    bool IsEOF() const;
    void MoveFirst();
    void MoveNext();
    // By name, bracketed or bare ("[MODULE]" or "MODULE"); an unknown name raises CDaoException.
    void GetFieldValue(const std::string& name, COleVariant& value);
    COleVariant GetFieldValue(const std::string& name);
    // The field as text (a Null as the empty text), read now and converted into the code page by the
    // result's convert, which another thread may call.
    DeferredText GetDeferredFieldText(const std::string& name);

    void SetParamValue(const std::string& name, const COleVariant& value);
    // Runs the query again with the current parameters; the first row becomes current.
    void Requery();
    // The rows reached so far (right after a re-query: 1 when there is a row, else 0).
    long GetRecordCount() const;

    virtual std::string GetDefaultSQL();
    virtual void DoFieldExchange(CDaoFieldExchange* fieldExchange);

protected:
    int m_nFields = 0;
    int m_nDefaultType = dbOpenDynaset;

private:
    std::unique_ptr<DaoCursor> OpenCursor(int openType, int options, std::shared_ptr<DaoPreparedQuery> query,
                                          const CDaoFieldExchange& fieldExchange);
    DaoCursor& Cursor() const;  // the open state; CDaoException (object not open) when closed

    CDaoDatabase* m_pDatabase;
    std::unique_ptr<DaoCursor> m_cursor;
};

}  // namespace vexlor::dao
