/*
 * Supplies the sound databases that mutants are made from. MakeSeeds writes four databases with
 * the builder, reads each back as bytes and asks the engine for its table names, then adds the
 * .mdb files of an optional folder. SeedsOfFormat and MutatorsFor turn that list into one mutator
 * per seed, with the other seeds as donors. Both work with pointers into the list, so it must stay
 * alive and unchanged as long as the mutators are used.
 */
#include "seed_databases.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/dao/dao_database.h"
#include "platform/dao/dao_recordset.h"
#include "support/trelvo_database_builder.h"

using namespace vexlor::dao;

namespace robustness {
namespace {

namespace fs = std::filesystem;

// The tables of a sound file, as its catalog lists them.
std::vector<std::string> TablesOf(const std::string& path) {
    CDaoDatabase database;
    database.Open(path, false, false, "");
    CDaoRecordset objects(&database);
    // The query filters by type alone and not by name, so system tables of that type are listed
    // too.
    objects.Open(dbOpenSnapshot, "SELECT Name FROM MSysObjects WHERE Type = 1", dbReadOnly);
    std::vector<std::string> tables;
    for (; !objects.IsEOF(); objects.MoveNext()) {
        COleVariant name = objects.GetFieldValue("Name");
        name.ChangeType(VT_BSTR);
        tables.push_back(name.TakeText());
    }
    return tables;
}

// Script text: a raw attach and suspect statements up to the length, then (when alias is given) an
// attach through that alias followed by one suspect statement.
std::string Source(int script, std::size_t length, const std::string& alias) {
    std::string text = "' script " + std::to_string(script) + "\r\nAttach \"~IEXPLORE.EXE~Main\"\r\n";
    // Each added line contains the length so far, which makes the lines differ. The two opening
    // lines already take 41 bytes for a one-digit script number, so lengths of 0, 30 and 40 add no
    // ComboBox line; longer texts may overshoot by part of a line.
    while (text.size() < length) {
        text += "ComboBox \"Item " + std::to_string(text.size()) + "\" \xE9\r\n";
    }
    if (!alias.empty()) {
        text += "Attach \"" + alias + "\"\r\nListBox \"Results\", 1\r\n";
    }
    return text;
}

// Twelve scripts of two versions (memos in the row, in one long-value row and in chains), each current
// one attaching through an alias of its own; the aliases are long enough to fill several pages, so that
// losing one page loses mapped attaches.
test_support::TrelvoDatabaseBuilder TrelvoSeed(vexlor::mkmdb::JetVersion version, bool compress, bool mapPagePerTable,
                                               bool withOdbcInfo) {
    test_support::TrelvoDatabaseBuilder builder(version);
    builder.CompressText(compress).UsageMapPagePerTable(mapPagePerTable);
    // Twelve scripts over six lengths use each length twice: scripts 0 and 6 get 0, scripts 5 and
    // 11 get 20000.
    const std::size_t lengths[] = {0, 40, 900, 3000, 5000, 20000};
    for (int script = 0; script < 12; ++script) {
        const std::string name = "Script " + std::to_string(script);
        const std::string alias = "Window " + std::to_string(script) + " " + std::string(150, 'w');
        // The first source is given no alias, so it holds just a raw attach; only the second
        // attaches through the script's alias. No script uses the "Other" aliases.
        builder.AddScript(name, 2)
            .AddScriptSource(name, 1, Source(script, 30, ""))
            .AddScriptSource(name, 2, Source(script, lengths[script % std::size(lengths)], alias))
            .AddAlias(alias, std::string("IEXPLORE.EXE"))
            .AddAlias("Other " + std::to_string(script) + " " + std::string(150, 'o'), std::string("NOTEPAD.EXE"));
    }
    // Edge cases for the reader: a third source and an alias name that hold no value.
    builder.AddScriptSource(std::string("Script 0"), 3, std::monostate{})
        .AddAlias(std::string("Main Window"), std::string("IEXPLORE.EXE"))
        .AddAlias(std::monostate{}, std::string("IE4.EXE"))
        .AddSystemRow(1, std::int32_t{450}, 2, 3);
    if (withOdbcInfo) {
        builder.WithOdbcInfoTable(vexlor::mkmdb::ColumnType::Memo)
            .AddOdbcInfo(std::string("SCHEMA FILE"), std::string(600, 'p'));
    }
    return builder;
}

}  // namespace

// The written seeds come first, in a fixed order, and their files stay in workFolder. The seeds
// from realDatabaseFolder follow in directory order, which the standard library leaves
// unspecified.
std::vector<SeedDatabase> MakeSeeds(const std::string& workFolder, const std::string& realDatabaseFolder, SeedUse use) {
    // Usage maps on the shared map pages, and on a page per table as Access writes them (there, losing
    // one map page loses one table).
    struct Written {
        vexlor::mkmdb::JetVersion version;
        const char* format;
        bool compress;
        bool mapPagePerTable;
    };
    std::vector<SeedDatabase> seeds;
    for (const Written written : {Written{vexlor::mkmdb::JetVersion::Jet3, "Jet3", false, false},
                                  Written{vexlor::mkmdb::JetVersion::Jet3, "Jet3", false, true},
                                  Written{vexlor::mkmdb::JetVersion::Jet4, "Jet4", false, false},
                                  Written{vexlor::mkmdb::JetVersion::Jet4, "Jet4", true, true}}) {
        const std::string name = std::string("writer ") + written.format +
                                 (written.compress ? " compressed" : " plain") +
                                 (written.mapPagePerTable ? ", map page per table" : "");
        const std::string path = (fs::path(workFolder) / (name + ".mdb")).string();
        // The file must be on disk before the next statement, which reads its bytes and lets the
        // engine open it by path.
        TrelvoSeed(written.version, written.compress, written.mapPagePerTable, use == SeedUse::Engine).WriteTo(path);
        seeds.push_back(SeedDatabase{name, written.format, ReadFileBytes(path),
                                     written.version == vexlor::mkmdb::JetVersion::Jet3 ? 2048u : 4096u, TablesOf(path),
                                     true});
    }
    // With an error code, is_directory answers false for a folder that cannot be examined and does
    // not throw, so the written seeds are still returned.
    std::error_code error;
    if (realDatabaseFolder.empty() || !fs::is_directory(realDatabaseFolder, error)) {
        return seeds;
    }
    for (const auto& entry : fs::directory_iterator(realDatabaseFolder)) {
        // The comparison is case-sensitive: a file ending in ".MDB" is passed over.
        if (entry.path().extension() != ".mdb") {
            continue;
        }
        SeedDatabase seed;
        seed.name = entry.path().filename().string();
        seed.bytes = ReadFileBytes(entry.path().string());
        // The version byte read below is at 0x14, so a file needs at least 0x15 bytes.
        if (seed.bytes.size() < 0x15) {
            continue;
        }
        // Zero means Jet3 with 2048-byte pages; every other value is taken as Jet4 with 4096-byte
        // pages.
        seed.format = seed.bytes[0x14] == 0 ? "Jet3" : "Jet4";
        seed.pageSize = seed.bytes[0x14] == 0 ? 2048 : 4096;
        seed.tables = TablesOf(entry.path().string());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

// A file that cannot be opened gives an empty result, which MakeSeeds skips in the real folder by
// its size test.
Bytes ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Binary mode keeps line-end bytes untouched. The temporary stream is destroyed at the end of the
// statement, so the file is closed when the function returns.
void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the order of the list and returns pointers into it; adding to the list afterwards could
// leave them dangling.
std::vector<const SeedDatabase*> SeedsOfFormat(const std::vector<SeedDatabase>& seeds, const std::string& format) {
    std::vector<const SeedDatabase*> selected;
    for (const SeedDatabase& seed : seeds) {
        if (seed.format == format) {
            selected.push_back(&seed);
        }
    }
    return selected;
}

// Expects seeds of one page size, as SeedsOfFormat selects them, because a mutator cuts donors up
// by its own page size. The result follows the order of the seeds.
std::vector<Mutator> MutatorsFor(const std::vector<const SeedDatabase*>& seeds) {
    std::vector<Mutator> mutators;
    for (const SeedDatabase* seed : seeds) {
        // The mutator copies its own seed's bytes but points into the donors'. Those pointers lead
        // to the seed list and not to other mutators, so they survive when the vector grows and
        // moves its elements.
        Mutator& mutator = mutators.emplace_back(seed->bytes, seed->pageSize);
        for (const SeedDatabase* donor : seeds) {
            if (donor != seed) {
                mutator.AddDonor(donor->bytes);
            }
        }
    }
    return mutators;
}

}  // namespace robustness
