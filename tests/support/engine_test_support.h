#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_recordset.h"
#include "platform/dao/dao_workspace.h"
#include "support/scan_queries.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "tools/mkmdb/jet_writer.h"

namespace dao_test {

// The Jet error number of the engine error an operation raises; 0 when it raises none, -1 for a
// failure of the class layer.
int ErrorCodeOf(const std::function<void()>& operation);
// The whole exception, for tests of its fields; fails the test when nothing is raised.
vexlor::dao::CDaoException ExceptionOf(const std::function<void()>& operation);

// The value of a field as text, "<Null>" for Null.
std::string FieldText(vexlor::dao::CDaoRecordset& recordset, const std::string& field);
// Every row of a query (snapshot, read-only), the given fields as text.
std::vector<std::vector<std::string>> ReadRows(vexlor::dao::CDaoDatabase& database, const std::string& sql,
                                               const std::vector<std::string>& fields);

// A workspace with the default ODBC time-out that reads texts in the code page.
vexlor::dao::CDaoWorkspace WorkspaceWithCodePage(const std::string& codePage);

// Tests on databases written by our writer, in a folder of their own, opened on the default workspace
// (texts in Windows-1252) unless a test opens them on another.
class EngineTest : public testing::Test {
protected:
    std::string Write(const test_support::TrelvoDatabaseBuilder& builder, const std::string& name = "trelvo.mdb");
    std::string Write(const vexlor::mkmdb::Database& database, const std::string& name);

    test_support::TemporaryDirectory m_folder;
};

// The same tests on both file formats.
class FormatTest : public EngineTest, public testing::WithParamInterface<vexlor::mkmdb::JetVersion> {
protected:
    test_support::TrelvoDatabaseBuilder Builder() const { return test_support::TrelvoDatabaseBuilder(GetParam()); }
};

std::string FormatName(const testing::TestParamInfo<vexlor::mkmdb::JetVersion>& info);

#define DAO_INSTANTIATE_FOR_FORMATS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Formats, Suite,                                                                    \
                             testing::Values(vexlor::mkmdb::JetVersion::Jet3, vexlor::mkmdb::JetVersion::Jet4), \
                             dao_test::FormatName)

}  // namespace dao_test
