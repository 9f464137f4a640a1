/*
 * Reads a possibly damaged database in a forked child and turns the way the child ended into an
 * Outcome. The child sets its own limits, calls ReadDatabase and reports through its exit code
 * alone; the parent polls for its end and kills it if its own alarm did not stop it. ReadDatabase
 * can also be called directly, without any limits, as is done for sound files and replays.
 */
#include "mutant_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <thread>

#include "platform/dao/core/engine_error.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_querydef.h"
#include "platform/dao/dao_recordset.h"
#include "support/scan_queries.h"
#include "tests/platform/dao/whole_table_read.h"

using namespace vexlor::dao;

namespace robustness {
namespace {

// These codes are the child's whole answer. OutcomeOfExit has to know each one, as a code it does
// not list becomes UnexpectedError.
constexpr int kExitRead = 0;
constexpr int kExitCleanError = 1;
constexpr int kExitMemory = 3;
constexpr int kExitUnexpected = 4;
constexpr int kExitSilentLoss = 5;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a huge address range for itself, so the address space limit in
// ChildMain must be left out under it.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void ReadValue(const COleVariant& value) {
    // A copy, because ChangeType converts in place. The text is thrown away; only an error during
    // the conversion matters.
    COleVariant text = value;
    if (!text.IsNull()) {
        text.ChangeType(VT_BSTR);
    }
}

void RunScanQueries(CDaoDatabase& database) {
    CDaoQueryDef alias(&database);
    alias.Create("", dao_test::kAliasQuery);
    alias.SetParamValue("PARAM0", COleVariant(std::string(""), VT_BSTRT));
    CDaoRecordset aliases(&database);
    aliases.Open(&alias, dbOpenSnapshot, dbReadOnly);
    CDaoRecordset scripts(&database);
    scripts.Open(dbOpenSnapshot, dao_test::kScriptsQuery, dbReadOnly);
    while (!scripts.IsEOF()) {
        const COleVariant name = scripts.GetFieldValue("[ZV_NAME]");
        ReadValue(scripts.GetFieldValue("[SOURCE_CODE]"));
        if (!name.IsNull()) {
            // Looks up each script's name as an alias by re-running the one open query, so damaged
            // alias data is read once per named script.
            aliases.SetParamValue("PARAM0", name);
            aliases.Requery();
            aliases.GetRecordCount();
        }
        scripts.MoveNext();
    }
}

void SilenceOutput() {
    const int nullDevice = open("/dev/null", O_WRONLY);
    if (nullDevice >= 0) {
        dup2(nullDevice, STDOUT_FILENO);
        dup2(nullDevice, STDERR_FILENO);
        close(nullDevice);
    }
}

// A table without a count failed with an error, which is already counted and is not a silent loss.
bool LostRows(const DatabaseRead& read, const std::vector<std::size_t>& soundRows) {
    for (std::size_t table = 0; table < read.rows.size() && table < soundRows.size(); ++table) {
        if (read.rows[table] && *read.rows[table] < soundRows[table]) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void ChildMain(const std::string& path, const std::vector<std::string>& tables, bool trelvo,
                            const Limits& limits, const std::vector<std::size_t>* soundRows) {
    SilenceOutput();
    if (!kAddressSanitizer) {
        // For 1024 megabytes the limit is 1073741824 bytes. An allocation beyond it fails with
        // std::bad_alloc, which becomes kExitMemory below.
        const rlim_t bytes = static_cast<rlim_t>(limits.megabytes) * 1024 * 1024;
        const rlimit memory{bytes, bytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    alarm(limits.seconds);
    int code = kExitRead;
    try {
        const DatabaseRead read = ReadDatabase(path, tables, trelvo);
        // Checked before the errors, so a table that lost rows counts even if another table
        // reported an error.
        if (soundRows != nullptr && LostRows(read, *soundRows)) {
            code = kExitSilentLoss;
        } else {
            code = read.errors == 0 ? kExitRead : kExitCleanError;
        }
    } catch (const std::bad_alloc&) {
        code = kExitMemory;
    } catch (...) {
        code = kExitUnexpected;
    }
    // Leaves without running exit handlers or flushing the output buffers copied from the parent.
    _exit(code);
}

Outcome OutcomeOfExit(int status, bool killedByWatchdog) {
    // Has to come before the crash test, because a child ended by its alarm was ended by a signal
    // too.
    if (killedByWatchdog || (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)) {
        return Outcome::Hang;
    }
    if (WIFSIGNALED(status)) {
        return Outcome::Crash;
    }
    switch (WEXITSTATUS(status)) {
    case kExitRead:
        return Outcome::ReadCompletely;
    case kExitCleanError:
        return Outcome::CleanError;
    case kExitMemory:
        return Outcome::MemoryBlowUp;
    case kExitSilentLoss:
        return Outcome::SilentLoss;
    default:
        return Outcome::UnexpectedError;
    }
}

}  // namespace

DatabaseRead ReadDatabase(const std::string& path, const std::vector<std::string>& tables, bool trelvo) {
    DatabaseRead read;
    read.rows.resize(tables.size());
    CDaoDatabase database;
    try {
        database.Open(path, false, false, "");
    } catch (const CDaoException&) {
        read.errors = 1;
        return read;
    }
    for (std::size_t table = 0; table < tables.size(); ++table) {
        // Caught per table, so one damaged table does not keep the others from being read. Other
        // exceptions, such as std::bad_alloc, go on to the caller.
        try {
            read.rows[table] = dao_test::ReadWholeTable(database, tables[table]);
        } catch (const CDaoException&) {
            ++read.errors;
        } catch (const vexlor::dao::EngineError&) {
            ++read.errors;
        }
    }
    if (trelvo) {
        try {
            RunScanQueries(database);
        } catch (const CDaoException&) {
            ++read.errors;
        }
    }
    return read;
}

RunResult RunMutant(const std::string& path, const std::vector<std::string>& tables, bool trelvo, const Limits& limits,
                    const std::vector<std::size_t>* soundRows) {
    const pid_t child = fork();
    if (child == 0) {
        ChildMain(path, tables, trelvo, limits, soundRows);
    }
    RunResult result;
    if (child < 0) {
        result.outcome = Outcome::UnexpectedError;
        return result;
    }
    // Five seconds more than the child's alarm, so 15 for a limit of 10: the kill is only for a
    // child that the alarm did not end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds + 5);
    int status = 0;
    rusage usage{};
    bool killed = false;
    // wait4 returns 0 while the child runs and, once it has ended, also collects its status and
    // memory use.
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            killed = true;
            wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.outcome = OutcomeOfExit(status, killed);
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.maxResidentKilobytes = usage.ru_maxrss;
    return result;
}

}  // namespace robustness
