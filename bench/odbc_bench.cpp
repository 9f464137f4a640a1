// Times the whole program on scripts kept in a data source, reached through ODBC links of an Access
// file: a throwaway PostgreSQL server on 127.0.0.1 (psqlODBC, its Unicode and ANSI drivers) and two
// SQLite files (SQLite ODBC), one without indexes and one with the keys a real schema has; against
// the best native query of the same sorted join, which reads the table of texts once (psql's COPY;
// sqlite3 with the texts' table first), and the same scripts in a Jet file, itself against cat; with
// the program's peak memory. Each script has its current version and every fourth an older one.
// Targets: PostgreSQL at most 1.5 x COPY; SQLite at most 1.5 x (sqlite3 + the program on the Jet
// file), what the data source and the scan each take at best; a single large script (--size 67108864
// --scripts 1) at most 2 x the Jet file; peak memory at most 64 MB + the largest script.
//
//   bench_odbc [--scripts N] [--size BYTES] [--runs N] [--keep DIR]
// With --keep the files go into DIR and stay there, and the server keeps running (stop it with
// tests/support/postgres_fixture.sh stop DIR/postgres).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/bench_support.h"
#include "tools/mkmdb/jet_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixture = VEXLOR_SOURCE_DIR "/tests/support/postgres_fixture.sh";
// PostgreSQL hashes the small table and reads the texts once, whichever table comes first (EXPLAIN).
constexpr const char* kJoin =
    "SELECT s.zv_name, src.zv_version, src.source_code FROM zv_script s INNER JOIN zv_script_source src "
    "ON s.zv_name = src.zv_name AND s.current_version = src.zv_version ORDER BY s.zv_name";
// SQLite reads the tables in the order of a CROSS JOIN: the texts once, the small table looked up
// (EXPLAIN QUERY PLAN: SCAN src, SEARCH s), with or without keys. Joined the other way round, without
// keys it copies every text into an automatic index first.
constexpr const char* kSqliteJoin =
    "SELECT s.zv_name, src.zv_version, src.source_code FROM zv_script_source src CROSS JOIN zv_script s "
    "WHERE s.zv_name = src.zv_name AND s.current_version = src.zv_version ORDER BY s.zv_name";

// Windows-1252 as UTF-8, for the bytes the generated scripts hold (Latin-1 letters).
std::string Utf8(const std::string& text) {
    std::string converted;
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            converted += byte;
        } else {
            converted += static_cast<char>(0xC0 | (code >> 6));
            converted += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return converted;
}

std::string CsvField(const std::string& text) {
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + "\"";
}

// The rows of both tables as CSV files (UTF-8): every script's current version 2, every fourth also
// its version 1.
void WriteCsv(const bench::Options& options, const fs::path& scripts, const fs::path& sources) {
    std::ofstream scriptFile(scripts, std::ios::binary);
    std::ofstream sourceFile(sources, std::ios::binary);
    for (int i = 0; i < options.scripts; ++i) {
        const std::string name = CsvField(bench::ScriptName(i, options.scripts));
        const std::string source = CsvField(Utf8(bench::ScriptSource(i, options.size)));
        scriptFile << name << ",2\n";
        sourceFile << name << ",2," << source << "\n";
        if (i % 4 == 0) {
            sourceFile << name << ",1," << source << "\n";
        }
    }
}

std::map<std::string, std::string> ReadEnv(const fs::path& file) {
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (const auto equals = line.find('='); equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

// A failed step ends the benchmark, the server stopped on the way out.
void Require(bool done, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}

// The throwaway server, stopped (and its files removed) on destruction.
struct PostgresServer {
    PostgresServer(const fs::path& stateDir, bool keep) : state(stateDir), kept(keep) {
        Require(bench::RunQuietly({"bash", kFixture, "start", state.string()}) == 0, "starting PostgreSQL");
        env = ReadEnv(state / "server.env");
    }
    ~PostgresServer() { Stop(); }
    // Stops the server unless it is kept; before its state folder goes.
    void Stop() {
        if (!kept && !stopped) {
            bench::RunQuietly({"bash", kFixture, "stop", state.string()});
            stopped = true;
        }
    }
    int Sql(const std::string& sql) const { return bench::RunQuietly({"bash", kFixture, "sql", state.string(), sql}); }
    // psql as the administrator, the way the fixture runs it.
    std::vector<std::string> Psql(const std::string& command) const {
        std::vector<std::string> argv;
        if (getuid() == 0) {
            argv = {"runuser", "-u", env.at("RUN_USER"), "--"};
        }
        argv.insert(argv.end(), {env.at("BINDIR") + "/psql", "-X", "-q", "-h", env.at("DATADIR"), "-p", env.at("PORT"),
                                 "-U", "vexlor_admin", "-d", env.at("DATABASE"), "-c", command});
        return argv;
    }

    fs::path state;
    bool kept;
    bool stopped = false;
    std::map<std::string, std::string> env;
};

vexlor::mkmdb::Database LinkedDatabase(const std::string& connect, const std::string& prefix) {
    vexlor::mkmdb::Database database = bench::LargeScriptsDatabase(vexlor::mkmdb::JetVersion::Jet4, 0, 0);
    std::erase_if(database.tables, [](const vexlor::mkmdb::Table& table) {
        return table.name == "ZV_SCRIPT" || table.name == "ZV_SCRIPT_SOURCE";
    });
    database.odbcLinks = {{"ZV_SCRIPT", connect, prefix + "zv_script"},
                          {"ZV_SCRIPT_SOURCE", connect, prefix + "zv_script_source"}};
    return database;
}

// The best of the program's runs against a floor (the sum of the best of each of its parts), with the
// ratio and its target (none when 0).
void Report(const char* label, const std::vector<bench::Measurement>& program, const char* floorLabel,
            const std::vector<const std::vector<bench::Measurement>*>& floor, double target,
            const bench::Options& options) {
    double floorSeconds = 0;
    long floorKilobytes = 0;
    for (const auto* part : floor) {
        floorSeconds += bench::Best(*part).seconds;
        floorKilobytes = std::max(floorKilobytes, bench::PeakKilobytes(*part));
    }
    const double ratio = bench::Best(program).seconds / floorSeconds;
    char goal[32] = "";
    if (target > 0) {
        std::snprintf(goal, sizeof goal, " (target <= %.1f%s)", target, ratio <= target ? ", met" : "");
    }
    std::printf("%s: vexlor %.3f s, %.1f MB peak; %s %.3f s, %.1f MB peak; ratio %.2f%s; memory target <= %.1f MB\n",
                label, bench::Best(program).seconds, static_cast<double>(bench::PeakKilobytes(program)) / 1024.0,
                floorLabel, floorSeconds, static_cast<double>(floorKilobytes) / 1024.0, ratio, goal,
                64.0 + bench::Megabytes(static_cast<double>(options.size)));
}

void Measure(const bench::Options& options) {
    const fs::path dir = !options.keep.empty()
                             ? fs::path(options.keep)
                             : fs::temp_directory_path() / ("vexlor-bench-odbc-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);
    const fs::path scriptsCsv = dir / "scripts.csv";
    const fs::path sourcesCsv = dir / "sources.csv";
    WriteCsv(options, scriptsCsv, sourcesCsv);
    const std::string report = (dir / "report.txt").string();

    PostgresServer postgres(dir / "postgres", !options.keep.empty());
    const std::string schema =
        "CREATE TABLE bench.zv_script (zv_name text, current_version integer);"
        "CREATE TABLE bench.zv_script_source (zv_name text, zv_version integer, source_code text);";
    Require(postgres.Sql("CREATE SCHEMA bench;" + schema + "GRANT USAGE ON SCHEMA bench TO vexlor_reader;") == 0,
            "creating the PostgreSQL tables");
    Require(bench::RunQuietly(postgres.Psql("\\copy bench.zv_script FROM '" + scriptsCsv.string() + "' CSV")) == 0,
            "loading zv_script");
    Require(
        bench::RunQuietly(postgres.Psql("\\copy bench.zv_script_source FROM '" + sourcesCsv.string() + "' CSV")) == 0,
        "loading zv_script_source");
    Require(postgres.Sql("GRANT SELECT ON ALL TABLES IN SCHEMA bench TO vexlor_reader; ANALYZE;") == 0, "granting");

    const std::string sqliteFile = (dir / "scripts.sqlite").string();
    const std::string sqliteTables =
        "CREATE TABLE zv_script (zv_name TEXT, current_version INTEGER);"
        "CREATE TABLE zv_script_source (zv_name TEXT, zv_version INTEGER, source_code TEXT);";
    Require(bench::RunQuietly({"sqlite3", "-batch", sqliteFile, sqliteTables, ".mode csv",
                               ".import " + scriptsCsv.string() + " zv_script",
                               ".import " + sourcesCsv.string() + " zv_script_source"}) == 0,
            "loading SQLite");
    const std::string sqliteKeysFile = (dir / "scripts-keys.sqlite").string();
    fs::copy_file(sqliteFile, sqliteKeysFile, fs::copy_options::overwrite_existing);
    Require(bench::RunQuietly({"sqlite3", "-batch", sqliteKeysFile,
                               "CREATE UNIQUE INDEX zv_script_key ON zv_script (zv_name);"
                               "CREATE UNIQUE INDEX zv_script_source_key ON zv_script_source (zv_name, zv_version);"
                               "ANALYZE;"}) == 0,
            "adding the keys to the SQLite copy");

    // A private driver configuration for the program's runs.
    const fs::path system = dir / "odbc";
    fs::create_directories(system);
    std::ofstream(system / "odbcinst.ini") << "[BenchPostgreSQL]\nDriver=psqlodbcw.so\n[BenchPostgreSQLAnsi]\n"
                                              "Driver=psqlodbca.so\n[BenchSQLite]\n"
                                              "Driver=libsqlite3odbc.so\n";
    const std::string server =
        "\nServername=127.0.0.1\nPort=" + postgres.env.at("PORT") + "\nDatabase=" + postgres.env.at("DATABASE");
    std::ofstream(system / "odbc.ini") << "[BenchPostgres]\nDriver=BenchPostgreSQL" << server
                                       << "\n[BenchPostgresAnsi]\nDriver=BenchPostgreSQLAnsi" << server
                                       << "\n[BenchSqlite]\nDriver=BenchSQLite\nDatabase=" << sqliteFile
                                       << "\n[BenchSqliteKeys]\nDriver=BenchSQLite\nDatabase=" << sqliteKeysFile
                                       << "\n";
    const std::vector<std::string> environment = {"VEXLOR_FRONT_END=console", "ODBCSYSINI=" + system.string(),
                                                  "ODBCINI=" + (system / "odbc.ini").string()};

    const std::string postgresMdb = (dir / "postgres.mdb").string();
    const std::string postgresAnsiMdb = (dir / "postgres-ansi.mdb").string();
    const std::string sqliteMdb = (dir / "sqlite.mdb").string();
    const std::string sqliteKeysMdb = (dir / "sqlite-keys.mdb").string();
    const std::string jetMdb = (dir / "jet.mdb").string();
    bench::InChild([&] {
        const std::string login = "UID=vexlor_reader;PWD=" + postgres.env.at("PASSWORD") + ";";
        vexlor::mkmdb::WriteDatabase(LinkedDatabase("ODBC;DSN=BenchPostgres;" + login, "bench."), postgresMdb);
        vexlor::mkmdb::WriteDatabase(LinkedDatabase("ODBC;DSN=BenchPostgresAnsi;" + login, "bench."), postgresAnsiMdb);
        vexlor::mkmdb::WriteDatabase(LinkedDatabase("ODBC;DSN=BenchSqlite;", ""), sqliteMdb);
        vexlor::mkmdb::WriteDatabase(LinkedDatabase("ODBC;DSN=BenchSqliteKeys;", ""), sqliteKeysMdb);
        try {
            vexlor::mkmdb::WriteDatabase(
                bench::LargeScriptsDatabase(vexlor::mkmdb::JetVersion::Jet4, options.scripts, options.size), jetMdb);
        } catch (const vexlor::mkmdb::WriterError& error) {
            std::printf("no Jet file: %s\n", error.what());  // the writer keeps long values under 16 MB
            fs::remove(jetMdb);
        }
        return 0;
    });
    const bool withJet = fs::exists(jetMdb);
    std::printf(
        "%d scripts of %zu bytes (and %d older versions) in PostgreSQL, SQLite (with and without keys) and a Jet "
        "file\n",
        options.scripts, options.size, (options.scripts + 3) / 4);

    auto vexlor = [&](const std::string& database) {
        return bench::InChild([&] {
            return bench::RunQuietly({VEXLOR_BINARY, "-a", database, "-r", report}, environment) == 0 ? 0 : 1;
        });
    };
    std::vector<bench::Measurement> onPostgres, onPostgresAnsi, onSqlite, onSqliteKeys, onJet, psql, sqlite3,
        sqlite3Keys, cat;
    const std::string copy = std::string("COPY (") + kJoin + ") TO STDOUT";
    for (int run = 0; run < options.runs; ++run) {
        onPostgres.push_back(vexlor(postgresMdb));
        onPostgresAnsi.push_back(vexlor(postgresAnsiMdb));
        onSqlite.push_back(vexlor(sqliteMdb));
        onSqliteKeys.push_back(vexlor(sqliteKeysMdb));
        onJet.push_back(withJet ? vexlor(jetMdb) : bench::Measurement{1, 0});
        psql.push_back(
            bench::InChild([&] { return bench::RunQuietly(postgres.Psql("SET search_path = bench; " + copy)); }));
        sqlite3.push_back(bench::InChild([&] {
            return bench::RunQuietly({"sqlite3", "-batch", sqliteFile, kSqliteJoin});
        }));
        sqlite3Keys.push_back(bench::InChild([&] {
            return bench::RunQuietly({"sqlite3", "-batch", sqliteKeysFile, kSqliteJoin});
        }));
        cat.push_back(withJet ? bench::InChild([&] {
            return bench::RunQuietly({"cat", jetMdb});
        })
                              : bench::Measurement{1, 0});
        std::printf(
            "run %d: vexlor on PostgreSQL %.3f s, ANSI driver %.3f s, on SQLite %.3f s, with keys %.3f s, on Jet %.3f "
            "s; psql COPY %.3f s, "
            "sqlite3 %.3f s, with keys %.3f s, cat of the Jet file %.3f s\n",
            run + 1, onPostgres.back().seconds, onPostgresAnsi.back().seconds, onSqlite.back().seconds,
            onSqliteKeys.back().seconds, onJet.back().seconds, psql.back().seconds, sqlite3.back().seconds,
            sqlite3Keys.back().seconds, cat.back().seconds);
    }
    Report("PostgreSQL", onPostgres, "psql COPY", {&psql}, 1.5, options);
    Report("PostgreSQL, ANSI driver", onPostgresAnsi, "psql COPY", {&psql}, 1.5, options);
    if (withJet) {
        Report("SQLite", onSqlite, "sqlite3 + Jet", {&sqlite3, &onJet}, 1.5, options);
        Report("SQLite with keys", onSqliteKeys, "sqlite3 + Jet", {&sqlite3Keys, &onJet}, 1.5, options);
        // A target for a single large script; informative for many small ones.
        const double target = options.scripts == 1 ? 2.0 : 0.0;
        Report("PostgreSQL against Jet", onPostgres, "Jet file", {&onJet}, target, options);
        Report("SQLite against Jet", onSqlite, "Jet file", {&onJet}, target, options);
        Report("Jet file", onJet, "cat", {&cat}, 0.0, options);
    }
    Report("SQLite against sqlite3", onSqlite, "sqlite3", {&sqlite3}, 0.0, options);
    Report("SQLite with keys against sqlite3", onSqliteKeys, "sqlite3", {&sqlite3Keys}, 0.0, options);
    postgres.Stop();
    if (options.keep.empty()) {
        fs::remove_all(dir);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv, "bench_odbc");
    try {
        Measure(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_odbc: %s\n", failure.what());
        return 1;
    }
    return 0;
}
