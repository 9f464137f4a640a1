/*
 * Opens a query on a database and exposes its rows through a cursor. Both Open overloads close the
 * old cursor, collect the bindings from DoFieldExchange and let OpenCursor build the new one. Row
 * access then goes through Cursor(), which throws when the record set is closed, and through
 * AtDaoBoundary. The database is held by plain pointer, so it must still exist whenever the record
 * set is opened.
 */
#include "platform/dao/dao_recordset.h"

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/dao_boundary.h"
#include "platform/dao/dao_cursor.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_field_exchange.h"
#include "platform/dao/dao_querydef.h"

namespace vexlor::dao {

CDaoRecordset::CDaoRecordset(CDaoDatabase* database) : m_pDatabase(database) {
}

CDaoRecordset::~CDaoRecordset() {
    Close();
}

void CDaoRecordset::Open(int openType, const char* sql, int options) {
    Close();
    if (m_pDatabase == nullptr) {
        throw CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
    const auto& engine = m_pDatabase->Engine();
    // A null pointer selects GetDefaultSQL(), whereas an empty string is passed on as it is.
    const std::string text = sql != nullptr ? std::string(sql) : GetDefaultSQL();
    CDaoFieldExchange fieldExchange;
    // Virtual call: a derived class adds its bindings here. The base version adds none, which
    // leaves boundColumns empty.
    DoFieldExchange(&fieldExchange);
    std::vector<std::string> boundColumns;
    for (const auto& binding : fieldExchange.Bindings()) {
        boundColumns.push_back(binding.column);
    }
    // Since m_cursor was reset above and is set only when OpenCursor returns, an exception leaves
    // the record set closed.
    m_cursor = dao::AtDaoBoundary(dao::kRecordsetSource, [&] {
        return OpenCursor(openType, options, std::make_shared<DaoPreparedQuery>(engine, text, boundColumns),
                          fieldExchange);
    });
}

// The query arrives already prepared, so the bound columns cannot shape its SQL as they do in the
// other overload; they are only bound to the result.
void CDaoRecordset::Open(CDaoQueryDef* queryDef, int openType, int options) {
    Close();
    if (m_pDatabase == nullptr || queryDef == nullptr || !queryDef->IsOpen()) {
        throw CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
    CDaoFieldExchange fieldExchange;
    DoFieldExchange(&fieldExchange);
    // The record set shares the definition's prepared query instead of copying it, so a parameter
    // set through either one lands in the same object.
    m_cursor = dao::AtDaoBoundary(dao::kRecordsetSource,
                                  [&] { return OpenCursor(openType, options, queryDef->Prepared(), fieldExchange); });
}

// Every record set is a read-only snapshot, whatever the options; a dynaset behaves the same, since
// the file never changes under the engine. The open resolves the tables and the bound fields; the rows
// are read when they are first asked for.
std::unique_ptr<DaoCursor> CDaoRecordset::OpenCursor(int openType, int, std::shared_ptr<DaoPreparedQuery> query,
                                                     const CDaoFieldExchange& fieldExchange) {
    // With the default type left at dbOpenDynaset, -1 becomes 2 and passes, while dbOpenTable (1)
    // is refused as an invalid argument.
    const int type = openType == AFX_DAO_USE_DEFAULT_TYPE ? m_nDefaultType : openType;
    if (type != dbOpenDynaset && type != dbOpenSnapshot) {
        throw dao::errors::Raise(dao::errors::kInvalidArgument);
    }
    auto cursor = std::make_unique<DaoCursor>(m_pDatabase->Engine(), std::move(query));
    // Binding comes before the cursor is handed out, so an unknown column destroys the new cursor
    // and fails the open.
    cursor->Bind(fieldExchange.Bindings());
    return cursor;
}

bool CDaoRecordset::IsOpen() const {
    return m_cursor && m_cursor->IsOpen();
}

void CDaoRecordset::Close() {
    m_cursor.reset();
}

bool CDaoRecordset::IsEOF() const {
    return dao::AtDaoBoundary(dao::kRecordsetSource, [&] { return Cursor().IsEOF(); });
}

void CDaoRecordset::MoveFirst() {
    dao::AtDaoBoundary(dao::kRecordsetSource, [&] { Cursor().MoveFirst(); });
}

void CDaoRecordset::MoveNext() {
    dao::AtDaoBoundary(dao::kRecordsetSource, [&] { Cursor().MoveNext(); });
}

void CDaoRecordset::GetFieldValue(const std::string& name, COleVariant& value) {
    value = GetFieldValue(name);
}

COleVariant CDaoRecordset::GetFieldValue(const std::string& name) {
    return dao::AtDaoBoundary(dao::kRecordsetSource, [&] { return Cursor().FieldValue(name); });
}

DeferredText CDaoRecordset::GetDeferredFieldText(const std::string& name) {
    return dao::AtDaoBoundary(dao::kRecordsetSource, [&] { return Cursor().DeferredFieldText(name); });
}

void CDaoRecordset::SetParamValue(const std::string& name, const COleVariant& value) {
    // Changes the query's parameter without running it; call Requery to get rows for the new
    // value.
    dao::AtDaoBoundary(dao::kRecordsetSource, [&] { Cursor().Query().SetParameter(name, ParameterValue(value)); });
}

void CDaoRecordset::Requery() {
    dao::AtDaoBoundary(dao::kRecordsetSource, [&] { Cursor().Requery(); });
}

long CDaoRecordset::GetRecordCount() const {
    return dao::AtDaoBoundary(dao::kRecordsetSource, [&] { return Cursor().RecordCount(); });
}

std::string CDaoRecordset::GetDefaultSQL() {
    return {};
}

void CDaoRecordset::DoFieldExchange(CDaoFieldExchange*) {
}

// Checks on each call, because closing the database can close the cursor while m_cursor still
// points to it.
DaoCursor& CDaoRecordset::Cursor() const {
    if (!IsOpen()) {
        throw CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
    return *m_cursor;
}

}  // namespace vexlor::dao
