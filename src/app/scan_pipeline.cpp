#include "app/scan_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/out_of_memory.h"
#include "scanner/statement_scanner.h"

namespace vexlor::app {

using dao::DeferredText;
using report::ScanReport;
using report::ScriptFormatter;
using scanner::AttachAliasLookup;
using scanner::FindingSink;
using scanner::ScanCounterSet;
using scanner::ScanState;

namespace {

constexpr int kMaxDefaultWorkers = 8;
// The window: batches read ahead of the script written next, at most this many per worker and, once
// one is in flight, at most this many bytes of source. A batch ends at whichever limit comes first.
constexpr std::size_t kBatchesInFlightPerWorker = 3;
constexpr std::size_t kSourceBytesInFlight = std::size_t{32} * 1024 * 1024;
constexpr std::size_t kBatchScripts = 64;
constexpr std::size_t kBatchSourceBytes = std::size_t{256} * 1024;

void ScanOnOneThread(ScriptRows& rows, AttachAliasLookup& aliasLookup, ScanState& scan, FindingSink& report,
                     const ScanLoopHooks& hooks) {
    while (!rows.IsEOF()) {
        if (!hooks.mayScanNext()) {
            break;
        }
        const std::string name = rows.Name();
        WhileReading("the script '" + name + "'", [&] {
            const std::string source = rows.Source();
            ScanScript(name, source, report, aliasLookup, scan.SuspectList, scan.ScanCounters);
        });
        rows.MoveNext();
        ++scan.ScanCounters.ScriptsScanned;
        hooks.scriptScanned();
    }
}

// The modules of the attach texts looked up so far (nullopt: no module); written by the calling
// thread, read by the workers.
class AliasCache {
public:
    std::optional<std::optional<std::string>> Find(const std::string& attachName) const {
        const std::shared_lock lock(m_mutex);
        const auto found = m_modules.find(attachName);
        if (found == m_modules.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void Add(const std::string& attachName, const std::optional<std::string>& module) {
        const std::unique_lock lock(m_mutex);
        m_modules.emplace(attachName, module);
    }

private:
    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::string, std::optional<std::string>> m_modules;
};

// The calling thread's lookups: a text seen before from the cache, a new one through the alias query.
class CachingAliasLookup : public AttachAliasLookup {
public:
    CachingAliasLookup(AttachAliasLookup& aliasQuery, AliasCache& cache) : m_aliasQuery(aliasQuery), m_cache(cache) {}

    std::optional<std::string> FindModule(const std::string& attachName) override {
        if (auto known = m_cache.Find(attachName)) {
            return *known;
        }
        std::optional<std::string> module = m_aliasQuery.FindModule(attachName);
        m_cache.Add(attachName, module);
        return module;
    }

private:
    AttachAliasLookup& m_aliasQuery;
    AliasCache& m_cache;
};

// Raised by a worker's lookup for a text not looked up yet: the calling thread scans that script itself.
struct AliasNotLookedUp {};

// A worker's lookups: the cache only, as the database belongs to the calling thread.
class CachedAliasLookup : public AttachAliasLookup {
public:
    explicit CachedAliasLookup(const AliasCache& cache) : m_cache(cache) {}

    std::optional<std::string> FindModule(const std::string& attachName) override {
        if (auto known = m_cache.Find(attachName)) {
            return *known;
        }
        throw AliasNotLookedUp{};
    }

private:
    const AliasCache& m_cache;
};

// One row on its way through the pipeline. Each failure met while reading it is kept and raised when
// its turn comes, at the step where the single-thread loop meets it.
struct PendingScript {
    std::exception_ptr endCheckFailure;  // IsEOF before the row: raised before its stop check
    bool atEnd = false;
    std::string name;
    DeferredText storedSource;  // converted into source by the worker
    std::string source;
    std::exception_ptr readFailure;  // reading the name or the source: after the stop check
    std::exception_ptr moveFailure;  // MoveNext past the row: after its findings, before it is counted

    // Filled by a worker: the script's sections of the reports.
    std::vector<std::string> sections;
    ScanCounterSet counters;
    bool needsCallingThread = false;
    std::exception_ptr scanFailure;

    bool Scannable() const { return !endCheckFailure && !atEnd && !readFailure; }
    // The last row read: the end, or a failure that ends the scan when its turn comes.
    bool EndsReading() const { return !Scannable() || moveFailure; }
};

std::unique_ptr<PendingScript> ReadRow(ScriptRows& rows) {
    auto script = std::make_unique<PendingScript>();
    try {
        script->atEnd = rows.IsEOF();
    } catch (...) {
        script->endCheckFailure = std::current_exception();
    }
    if (!script->Scannable()) {
        return script;
    }
    try {
        script->name = rows.Name();
        WhileReading("the script '" + script->name + "'", [&] { script->storedSource = rows.DeferredSource(); });
    } catch (...) {
        script->readFailure = std::current_exception();
        return script;
    }
    try {
        rows.MoveNext();
    } catch (...) {
        script->moveFailure = std::current_exception();
    }
    return script;
}

void AddCounters(ScanCounterSet& total, const ScanCounterSet& part) {
    total.ScriptsWithSuspectAttach += part.ScriptsWithSuspectAttach;
    total.MappedAttaches += part.MappedAttaches;
    total.RawAttaches += part.RawAttaches;
    total.SuspectOthers += part.SuspectOthers;
}

// Scripts read one after the other and handed to a worker together, so that the threads meet once per
// batch and not once per script.
struct ScriptBatch {
    std::vector<std::unique_ptr<PendingScript>> scripts;
    std::size_t sourceBytes = 0;
    bool scanned = false;  // guarded by the workers' mutex
};

// Threads that scan the batches handed to them, each script into its own buffer.
class ScanWorkers {
public:
    // Starts as many of the threads as the system allows, perhaps none.
    ScanWorkers(int count, const std::string& suspectList, const AliasCache& cache, const ScanReport& report)
        : m_suspectList(suspectList), m_cache(cache) {
        try {
            for (int i = 0; i < count; ++i) {
                m_threads.emplace_back([this, formatter = report.NewScriptFormatter()] { Work(*formatter); });
            }
        } catch (const std::system_error&) {
            // Too little memory or too many threads: the scan goes on with those started.
        }
    }
    // Stops the workers after the batches in hand; batches not yet taken are left unscanned.
    ~ScanWorkers() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_workToDo.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    ScanWorkers(const ScanWorkers&) = delete;
    ScanWorkers& operator=(const ScanWorkers&) = delete;

    bool Started() const { return !m_threads.empty(); }

    void Hand(ScriptBatch& batch) {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(&batch);
        }
        m_workToDo.notify_one();
    }

    // Takes a written batch, which the next worker to take a batch frees, so that the calling thread does
    // not spend its time freeing what the workers made.
    void Retire(std::unique_ptr<ScriptBatch> batch) {
        const std::lock_guard lock(m_mutex);
        m_retired.push_back(std::move(batch));
    }

    void WaitUntilScanned(const ScriptBatch& batch) {
        std::unique_lock lock(m_mutex);
        m_waitedFor = &batch;
        m_batchDone.wait(lock, [&] { return batch.scanned; });
        m_waitedFor = nullptr;
    }

private:
    void Work(ScriptFormatter& formatter) {
        CachedAliasLookup lookup(m_cache);
        std::unique_lock lock(m_mutex);
        while (true) {
            m_workToDo.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) {
                return;
            }
            ScriptBatch& batch = *m_queue.front();
            m_queue.pop_front();
            std::vector<std::unique_ptr<ScriptBatch>> retired = std::exchange(m_retired, {});
            lock.unlock();
            retired.clear();
            for (const std::unique_ptr<PendingScript>& script : batch.scripts) {
                if (script->Scannable()) {
                    Scan(*script, lookup, formatter);
                }
            }
            lock.lock();
            batch.scanned = true;
            if (m_waitedFor == &batch) {
                m_batchDone.notify_one();
            }
        }
    }

    void Scan(PendingScript& script, CachedAliasLookup& lookup, ScriptFormatter& formatter) const {
        try {
            script.source = std::exchange(script.storedSource, {}).convert();
            ScanScript(script.name, script.source, formatter, lookup, m_suspectList, script.counters);
            formatter.MoveSectionsTo(script.sections);
            // Freed by the thread that made it, which costs the calling thread nothing.
            script.source = std::string();
            return;
        } catch (const AliasNotLookedUp&) {
            script.counters = {};
            script.needsCallingThread = true;
        } catch (...) {
            script.scanFailure = std::current_exception();
        }
        Discard(formatter, script);
    }

    // Drops what the formatter holds of a script that is not written from its sections.
    static void Discard(ScriptFormatter& formatter, PendingScript& script) {
        try {
            formatter.MoveSectionsTo(script.sections);
        } catch (...) {
            // Out of memory: the sections may be partial, but they are cleared below either way.
        }
        script.sections = {};
    }

    const std::string& m_suspectList;
    const AliasCache& m_cache;
    std::mutex m_mutex;
    std::condition_variable m_workToDo;
    std::condition_variable m_batchDone;
    std::deque<ScriptBatch*> m_queue;
    std::vector<std::unique_ptr<ScriptBatch>> m_retired;  // written, waiting to be freed
    const ScriptBatch* m_waitedFor = nullptr;             // the batch the calling thread waits for, if any
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

class ScanPipeline {
public:
    ScanPipeline(ScriptRows& rows, AttachAliasLookup& aliasLookup, ScanState& scan, ScanReport& report,
                 const ScanLoopHooks& hooks, int workers)
        : m_rows(rows),
          m_lookup(aliasLookup, m_cache),
          m_scan(scan),
          m_report(report),
          m_hooks(hooks),
          m_maxBatches(kBatchesInFlightPerWorker * static_cast<std::size_t>(workers)),
          m_workers(workers, scan.SuspectList, m_cache, report) {}

    bool HasWorkers() const { return m_workers.Started(); }

    void Run() {
        while (true) {
            ReadAhead();
            if (m_inFlight.empty()) {
                return;
            }
            ScriptBatch& batch = *m_inFlight.front();
            m_workers.WaitUntilScanned(batch);
            for (const std::unique_ptr<PendingScript>& script : batch.scripts) {
                if (!Write(*script)) {
                    return;
                }
            }
            m_sourceBytes -= batch.sourceBytes;
            m_workers.Retire(std::move(m_inFlight.front()));
            m_inFlight.pop_front();
        }
    }

private:
    void ReadAhead() {
        while (m_reading &&
               (m_inFlight.empty() || (m_inFlight.size() < m_maxBatches && m_sourceBytes < kSourceBytesInFlight))) {
            auto batch = std::make_unique<ScriptBatch>();
            while (m_reading && batch->scripts.size() < kBatchScripts && batch->sourceBytes < kBatchSourceBytes) {
                std::unique_ptr<PendingScript> script = ReadRow(m_rows);
                m_reading = !script->EndsReading();
                batch->sourceBytes += script->storedSource.storedBytes;
                batch->scripts.push_back(std::move(script));
            }
            m_sourceBytes += batch->sourceBytes;
            m_workers.Hand(*batch);
            m_inFlight.push_back(std::move(batch));
        }
    }

    // A script's turn, as one round of the single-thread loop; false when the scan ends here.
    bool Write(PendingScript& script) {
        if (script.endCheckFailure) {
            std::rethrow_exception(script.endCheckFailure);
        }
        if (script.atEnd || !m_hooks.mayScanNext()) {
            return false;
        }
        if (script.readFailure) {
            std::rethrow_exception(script.readFailure);
        }
        WhileReading("the script '" + script.name + "'", [&] {
            if (script.scanFailure) {
                std::rethrow_exception(script.scanFailure);
            }
            if (script.needsCallingThread) {
                ScanScript(script.name, script.source, m_report, m_lookup, m_scan.SuspectList, m_scan.ScanCounters);
            } else {
                m_report.AppendScript(script.sections);
                AddCounters(m_scan.ScanCounters, script.counters);
            }
        });
        if (script.moveFailure) {
            std::rethrow_exception(script.moveFailure);
        }
        ++m_scan.ScanCounters.ScriptsScanned;
        m_hooks.scriptScanned();
        // The script's texts are no longer needed: memory follows the window.
        script.source = std::string();
        script.sections = {};
        return true;
    }

    ScriptRows& m_rows;
    AliasCache m_cache;
    CachingAliasLookup m_lookup;
    ScanState& m_scan;
    ScanReport& m_report;
    const ScanLoopHooks& m_hooks;
    const std::size_t m_maxBatches;
    bool m_reading = true;
    std::size_t m_sourceBytes = 0;
    // Declared before the workers, so that the workers have stopped before the batches go.
    std::deque<std::unique_ptr<ScriptBatch>> m_inFlight;
    ScanWorkers m_workers;
};

}  // namespace

int ScanWorkerCount(int setting) {
    if (setting > 0) {
        return setting;
    }
    const auto processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 1, kMaxDefaultWorkers);
}

void ScanScriptsInOrder(ScriptRows& rows, AttachAliasLookup& aliasLookup, ScanState& scan, ScanReport& report,
                        const ScanLoopHooks& hooks, int workers) {
    if (workers <= 1) {
        ScanOnOneThread(rows, aliasLookup, scan, report, hooks);
        return;
    }
    ScanPipeline pipeline(rows, aliasLookup, scan, report, hooks, workers);
    if (!pipeline.HasWorkers()) {
        ScanOnOneThread(rows, aliasLookup, scan, report, hooks);
        return;
    }
    pipeline.Run();
}

}  // namespace vexlor::app
