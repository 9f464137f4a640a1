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
    explicit TrelvoDatabaseBuilder(mkmdb::JetVersion version = mkmdb::JetVersion::Jet4);

    // ZV_SCRIPT and ZV_SCRIPT_SOURCE; they always come together.
    TrelvoDatabaseBuilder& WithScriptTables();
    TrelvoDatabaseBuilder& AddScript(mkmdb::Value name, mkmdb::Value currentVersion);
    TrelvoDatabaseBuilder& AddScriptSource(mkmdb::Value name, mkmdb::Value version, mkmdb::Value source);
    // A script with the single version 1, which is its current one.
    TrelvoDatabaseBuilder& AddScriptWithSource(const std::string& name, const std::string& source);

    TrelvoDatabaseBuilder& WithAliasTable();
    TrelvoDatabaseBuilder& AddAlias(mkmdb::Value attachName, mkmdb::Value module);

    TrelvoDatabaseBuilder& WithSystemTable();
    TrelvoDatabaseBuilder& AddSystemRow(mkmdb::Value cs, mkmdb::Value schemaVersion, mkmdb::Value dpu,
                                        mkmdb::Value rtu);

    // The type of the DATA column is fixed by the first call (Text unless asked otherwise).
    TrelvoDatabaseBuilder& WithOdbcInfoTable(mkmdb::ColumnType dataType = mkmdb::ColumnType::Text);
    TrelvoDatabaseBuilder& AddOdbcInfo(mkmdb::Value key, mkmdb::Value data);

    // Anything else a test needs: a further table as given, links, the text compression (Jet4), each
    // table's usage maps on a page of its own.
    TrelvoDatabaseBuilder& AddTable(mkmdb::Table table);
    TrelvoDatabaseBuilder& AddAccessLink(mkmdb::AccessLink link);
    TrelvoDatabaseBuilder& AddOdbcLink(mkmdb::OdbcLink link);
    TrelvoDatabaseBuilder& CompressText(bool compress);
    TrelvoDatabaseBuilder& UsageMapPagePerTable(bool perTable);

    mkmdb::Database Build() const;
    // Writes the database to path and returns path as text, ready for the code under test.
    std::string WriteTo(const std::filesystem::path& path) const;

private:
    mkmdb::Database database_;
    std::optional<mkmdb::Table> script_;
    std::optional<mkmdb::Table> scriptSource_;
    std::optional<mkmdb::Table> alias_;
    std::optional<mkmdb::Table> system_;
    std::optional<mkmdb::Table> odbcInfo_;
    std::vector<mkmdb::Table> extraTables_;
};

}  // namespace test_support
