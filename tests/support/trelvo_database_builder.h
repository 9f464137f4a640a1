#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/mkmdb/jet_writer.h"

namespace test_support {

// Assembles a Trelvo database for a test. Each table is present only when asked for (With...) or
// given a row (Add...); rows keep the order in which they were added. Values may be Null
// (std::monostate{}); texts are Windows-1252 bytes.
//   ZV_SCRIPT            ZV_NAME Text, CURRENT_VERSION Long
//   ZV_SCRIPT_SOURCE     ZV_NAME Text, ZV_VERSION Long, SOURCE_CODE Memo
//   ZV_MAP_ATTACH_ALIAS  ATTACH_NAME Text, MODULE Text
//   ZV_DTLSYSTEM         CS Long, SCHEMA_VERSION Integer, DPU Long, RTU Long
//   ODBCINFO             ODBCINFO Text, DATA Text (or Memo)
class TrelvoDatabaseBuilder {
public:
    explicit TrelvoDatabaseBuilder(vexlor::mkmdb::JetVersion version = vexlor::mkmdb::JetVersion::Jet4);

    // ZV_SCRIPT and ZV_SCRIPT_SOURCE; they always come together.
    TrelvoDatabaseBuilder& WithScriptTables();
    TrelvoDatabaseBuilder& AddScript(vexlor::mkmdb::Value name, vexlor::mkmdb::Value currentVersion);
    TrelvoDatabaseBuilder& AddScriptSource(vexlor::mkmdb::Value name, vexlor::mkmdb::Value version,
                                           vexlor::mkmdb::Value source);
    // A script with the single version 1, which is its current one.
    TrelvoDatabaseBuilder& AddScriptWithSource(const std::string& name, const std::string& source);

    TrelvoDatabaseBuilder& WithAliasTable();
    TrelvoDatabaseBuilder& AddAlias(vexlor::mkmdb::Value attachName, vexlor::mkmdb::Value module);

    TrelvoDatabaseBuilder& WithSystemTable();
    TrelvoDatabaseBuilder& AddSystemRow(vexlor::mkmdb::Value cs, vexlor::mkmdb::Value schemaVersion,
                                        vexlor::mkmdb::Value dpu, vexlor::mkmdb::Value rtu);

    // The type of the DATA column is fixed by the first call (Text unless asked otherwise).
    TrelvoDatabaseBuilder& WithOdbcInfoTable(vexlor::mkmdb::ColumnType dataType = vexlor::mkmdb::ColumnType::Text);
    TrelvoDatabaseBuilder& AddOdbcInfo(vexlor::mkmdb::Value key, vexlor::mkmdb::Value data);

    // Anything else a test needs: a further table as given, links, the text compression (Jet4), each
    // table's usage maps on a page of its own.
    TrelvoDatabaseBuilder& AddTable(vexlor::mkmdb::Table table);
    TrelvoDatabaseBuilder& AddAccessLink(vexlor::mkmdb::AccessLink link);
    TrelvoDatabaseBuilder& AddOdbcLink(vexlor::mkmdb::OdbcLink link);
    TrelvoDatabaseBuilder& CompressText(bool compress);
    TrelvoDatabaseBuilder& UsageMapPagePerTable(bool perTable);

    vexlor::mkmdb::Database Build() const;
    // Writes the database to path and returns path as text, ready for the code under test.
    std::string WriteTo(const std::filesystem::path& path) const;

private:
    vexlor::mkmdb::Database database_;
    std::optional<vexlor::mkmdb::Table> script_;
    std::optional<vexlor::mkmdb::Table> scriptSource_;
    std::optional<vexlor::mkmdb::Table> alias_;
    std::optional<vexlor::mkmdb::Table> system_;
    std::optional<vexlor::mkmdb::Table> odbcInfo_;
    std::vector<vexlor::mkmdb::Table> extraTables_;
};

}  // namespace test_support
