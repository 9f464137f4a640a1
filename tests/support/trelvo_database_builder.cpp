/*
 * Collects the tables, rows and links of a test database through chained calls, then returns them
 * as a value or writes them to a file. Each known table is an optional that stays empty until a
 * With or Add method first needs it, so a test can leave a table out by never mentioning it.
 * Building works on a copy, which lets a test go on adding to the same builder and write again.
 */
#include "support/trelvo_database_builder.h"

namespace test_support {

namespace {

using vexlor::mkmdb::ColumnType;

vexlor::mkmdb::Table& Ensure(std::optional<vexlor::mkmdb::Table>& table, const std::string& name,
                             std::vector<vexlor::mkmdb::Column> columns) {
    // Only the first call creates the table; later ones ignore the name and columns given and keep
    // the rows already there, so the With methods can be repeated freely.
    if (!table) {
        table = vexlor::mkmdb::Table{name, std::move(columns), {}};
    }
    return *table;
}

}  // namespace

TrelvoDatabaseBuilder::TrelvoDatabaseBuilder(vexlor::mkmdb::JetVersion version) {
    database_.version = version;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::WithScriptTables() {
    // Rows are filled by position, so the column order here must match the order of the values
    // that the Add methods push.
    Ensure(script_, "ZV_SCRIPT", {{"ZV_NAME", ColumnType::Text}, {"CURRENT_VERSION", ColumnType::Long}});
    Ensure(scriptSource_, "ZV_SCRIPT_SOURCE",
           {{"ZV_NAME", ColumnType::Text}, {"ZV_VERSION", ColumnType::Long}, {"SOURCE_CODE", ColumnType::Memo}});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddScript(vexlor::mkmdb::Value name,
                                                        vexlor::mkmdb::Value currentVersion) {
    // Makes sure script_ holds a table before it is dereferenced. It also creates
    // ZV_SCRIPT_SOURCE, which stays empty if no source is added.
    WithScriptTables();
    script_->rows.push_back({std::move(name), std::move(currentVersion)});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddScriptSource(vexlor::mkmdb::Value name, vexlor::mkmdb::Value version,
                                                              vexlor::mkmdb::Value source) {
    WithScriptTables();
    // Nothing checks for a matching script, so a test can store a source whose name or version
    // ZV_SCRIPT does not have.
    scriptSource_->rows.push_back({std::move(name), std::move(version), std::move(source)});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddScriptWithSource(const std::string& name, const std::string& source) {
    // Both rows get version 1, so the source belongs to the script's current version: "First" with
    // "Beep" gives ("First", 1) and ("First", 1, "Beep").
    AddScript(name, 1);
    return AddScriptSource(name, 1, source);
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::WithAliasTable() {
    Ensure(alias_, "ZV_MAP_ATTACH_ALIAS", {{"ATTACH_NAME", ColumnType::Text}, {"MODULE", ColumnType::Text}});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddAlias(vexlor::mkmdb::Value attachName, vexlor::mkmdb::Value module) {
    WithAliasTable();
    // Rows are appended as given, without a check for duplicates: adding the same attach name
    // twice stores two rows.
    alias_->rows.push_back({std::move(attachName), std::move(module)});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::WithSystemTable() {
    Ensure(system_, "ZV_DTLSYSTEM",
           {{"CS", ColumnType::Long},
            {"SCHEMA_VERSION", ColumnType::Integer},
            {"DPU", ColumnType::Long},
            {"RTU", ColumnType::Long}});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddSystemRow(vexlor::mkmdb::Value cs, vexlor::mkmdb::Value schemaVersion,
                                                           vexlor::mkmdb::Value dpu, vexlor::mkmdb::Value rtu) {
    WithSystemTable();
    // AddSystemRow(1, 5, 0, 0) stores 1 in CS, 5 in SCHEMA_VERSION and 0 in both DPU and RTU.
    system_->rows.push_back({std::move(cs), std::move(schemaVersion), std::move(dpu), std::move(rtu)});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::WithOdbcInfoTable(vexlor::mkmdb::ColumnType dataType) {
    // The type of DATA is fixed by the first call. A test that wants another type than the default
    // must call this before AddOdbcInfo, which creates the table with the default.
    Ensure(odbcInfo_, "ODBCINFO", {{"ODBCINFO", ColumnType::Text}, {"DATA", dataType}});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddOdbcInfo(vexlor::mkmdb::Value key, vexlor::mkmdb::Value data) {
    WithOdbcInfoTable();
    odbcInfo_->rows.push_back({std::move(key), std::move(data)});
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddTable(vexlor::mkmdb::Table table) {
    // The name is not compared with those of the known tables, so keeping names distinct is up to
    // the caller.
    extraTables_.push_back(std::move(table));
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddAccessLink(vexlor::mkmdb::AccessLink link) {
    database_.accessLinks.push_back(std::move(link));
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::AddOdbcLink(vexlor::mkmdb::OdbcLink link) {
    database_.odbcLinks.push_back(std::move(link));
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::CompressText(bool compress) {
    database_.compressText = compress;
    return *this;
}

TrelvoDatabaseBuilder& TrelvoDatabaseBuilder::UsageMapPagePerTable(bool perTable) {
    database_.usageMapPagePerTable = perTable;
    return *this;
}

vexlor::mkmdb::Database TrelvoDatabaseBuilder::Build() const {
    vexlor::mkmdb::Database database = database_;
    // The list holds pointers so that the optionals are not copied. Its order fixes the order of
    // the tables, whatever the order of the calls; tables never asked for are skipped, and the
    // extra ones follow at the end.
    for (const auto* table : {&script_, &scriptSource_, &alias_, &system_, &odbcInfo_}) {
        if (*table) {
            database.tables.push_back(**table);
        }
    }
    database.tables.insert(database.tables.end(), extraTables_.begin(), extraTables_.end());
    return database;
}

std::string TrelvoDatabaseBuilder::WriteTo(const std::filesystem::path& path) const {
    // The database is built anew on each call, so rows added after one write appear in the next.
    // The path comes back as a string, ready to be passed as a program argument.
    vexlor::mkmdb::WriteDatabase(Build(), path.string());
    return path.string();
}

}  // namespace test_support
