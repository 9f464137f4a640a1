/*
 * Helpers for tests that run against the DAO classes: they turn exceptions into values that can be
 * compared, read query results as text, and write test databases into the fixture's folder.
 */
#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace dao_test {

// Gives 0 when nothing is raised and -1 for an exception without error info. Exceptions of other
// types pass through.
int ErrorCodeOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CDaoException& exception) {
        return exception.m_pErrorInfo ? exception.m_pErrorInfo->m_lErrorCode : -1;
    }
    return 0;
}

CDaoException ExceptionOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CDaoException& exception) {
        return exception;
    }
    // A non-fatal failure: the test is marked failed but goes on with the empty exception returned
    // below.
    ADD_FAILURE() << "no CDaoException was raised";
    return CDaoException{};
}

std::string FieldText(CDaoRecordset& recordset, const std::string& field) {
    COleVariant value = recordset.GetFieldValue(field);
    // Tested before the conversion to text, so that Null stays distinct from an empty string.
    if (value.IsNull()) {
        return "<Null>";
    }
    value.ChangeType(VT_BSTR);
    return value.TakeText();
}

// Rows keep the order of the recordset, and the values in each row the order of the given fields.
// No records give an empty result.
std::vector<std::vector<std::string>> ReadRows(CDaoDatabase& database, const std::string& sql,
                                               const std::vector<std::string>& fields) {
    CDaoRecordset recordset(&database);
    recordset.Open(dbOpenSnapshot, sql.c_str(), dbReadOnly);
    std::vector<std::vector<std::string>> rows;
    while (!recordset.IsEOF()) {
        std::vector<std::string> row;
        for (const std::string& field : fields) {
            row.push_back(FieldText(recordset, field));
        }
        rows.push_back(std::move(row));
        recordset.MoveNext();
    }
    return rows;
}

CDaoWorkspace WorkspaceWithCodePage(const std::string& codePage) {
    CDaoWorkspace workspace;
    workspace.SetCodePage(codePage);
    return workspace;
}

std::string EngineTest::Write(const test_support::TrelvoDatabaseBuilder& builder, const std::string& name) {
    return builder.WriteTo(m_folder.Path() / name);
}

std::string EngineTest::Write(const vexlor::mkmdb::Database& database, const std::string& name) {
    const std::string path = m_folder.FilePath(name);
    vexlor::mkmdb::WriteDatabase(database, path);
    return path;
}

// GoogleTest allows only letters, digits and underscores in such a name. Any version other than
// Jet3 is named Jet4, so a further one would produce duplicate names.
std::string FormatName(const testing::TestParamInfo<vexlor::mkmdb::JetVersion>& info) {
    return info.param == vexlor::mkmdb::JetVersion::Jet3 ? "Jet3" : "Jet4";
}

}  // namespace dao_test
