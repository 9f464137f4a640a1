#include "seed_databases.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/dao/dao_database.h"
#include "platform/dao/dao_recordset.h"
#include "support/trelvo_database_builder.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The tables of a sound file, as its catalog lists them.
std::vector<std::string> TablesOf(const std::string& path) {
    CDaoDatabase database;
    database.Open(path, false, false, "");
    CDaoRecordset objects(&database);
    objects.Open(dbOpenSnapshot, "SELECT Name FROM MSysObjects WHERE Type = 1", dbReadOnly);
    std::vector<std::string> tables;
    for (; !objects.IsEOF(); objects.MoveNext()) {
        COleVariant name = objects.GetFieldValue("Name");
        name.ChangeType(VT_BSTR);
        tables.push_back(name.TakeText());
    }
    return tables;
}

std::string Source(int script, std::size_t length) {
    std::string text = "' script " + std::to_string(script) + "\r\nAttach \"~IEXPLORE.EXE~Main\"\r\n";
    while (text.size() < length) {
        text += "ComboBox \"Item " + std::to_string(text.size()) + "\" \xE9\r\n";
    }
    return text;
}

test_support::TrelvoDatabaseBuilder TrelvoSeed(mkmdb::JetVersion version) {
    test_support::TrelvoDatabaseBuilder builder(version);
    const std::size_t lengths[] = {0, 40, 900, 3000, 5000, 20000};
    for (int script = 0; script < 12; ++script) {
        const std::string name = "Script " + std::to_string(script);
        builder.AddScript(name, 2)
            .AddScriptSource(name, 1, Source(script, 30))
            .AddScriptSource(name, 2, Source(script, lengths[script % std::size(lengths)]));
    }
    builder.AddScriptSource(std::string("Script 0"), 3, std::monostate{})
        .AddAlias(std::string("Main Window"), std::string("IEXPLORE.EXE"))
        .AddAlias(std::monostate{}, std::string("IE4.EXE"))
        .AddSystemRow(1, std::int32_t{450}, 2, 3)
        .WithOdbcInfoTable(mkmdb::ColumnType::Memo)
        .AddOdbcInfo(std::string("SCHEMA FILE"), std::string(600, 'p'));
    return builder;
}

}  // namespace

std::vector<SeedDatabase> MakeSeeds(const std::string& workFolder, const std::string& realDatabaseFolder) {
    std::vector<SeedDatabase> seeds;
    for (const auto& [version, format] :
         {std::pair(mkmdb::JetVersion::Jet3, "Jet3"), std::pair(mkmdb::JetVersion::Jet4, "Jet4")}) {
        const std::string path = (fs::path(workFolder) / (std::string("trelvo-") + format + ".mdb")).string();
        TrelvoSeed(version).WriteTo(path);
        seeds.push_back(SeedDatabase{"writer " + std::string(format), format, ReadFile(path),
                                     version == mkmdb::JetVersion::Jet3 ? 2048u : 4096u, TablesOf(path), true});
    }
    std::error_code error;
    if (realDatabaseFolder.empty() || !fs::is_directory(realDatabaseFolder, error)) {
        return seeds;
    }
    for (const auto& entry : fs::directory_iterator(realDatabaseFolder)) {
        if (entry.path().extension() != ".mdb") {
            continue;
        }
        SeedDatabase seed;
        seed.name = entry.path().filename().string();
        seed.bytes = ReadFile(entry.path().string());
        if (seed.bytes.size() < 0x15) {
            continue;
        }
        seed.format = seed.bytes[0x14] == 0 ? "Jet3" : "Jet4";
        seed.pageSize = seed.bytes[0x14] == 0 ? 2048 : 4096;
        seed.tables = TablesOf(entry.path().string());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

}  // namespace robustness
