#pragma once

#include <functional>
#include <memory>
#include <string>

#include "support/postgres_test_schema.h"
#include "support/temporary_directory.h"
#include "support/vexlor_process.h"

namespace odbc_test {

// Scans of a database whose script tables are links to the test server, where reading
// ZV_SCRIPT_SOURCE keeps the server busy for a while; unstopped, each read ends well within a few
// seconds. A stopped scan has the backend reading that table stopped with SIGSTOP mid-read, as a
// server that hangs: it answers nothing, not even a cancel request.
class StalledReadScan {
public:
    StalledReadScan();
    ~StalledReadScan();
    StalledReadScan(const StalledReadScan&) = delete;
    StalledReadScan& operator=(const StalledReadScan&) = delete;

    // Runs the binary with the options and the ODBC time-out; its report.
    std::string Unstopped(VexlorOptions options, unsigned timeoutSeconds, VexlorRun& run) const;
    // The same while the backend is stopped; a signal other than 0 then goes to the binary a second later.
    std::string Stopped(VexlorOptions options, unsigned timeoutSeconds, int signalToVexlor, VexlorRun& run) const;
    // The same, with whileStalled given the binary's process once the backend is stopped.
    std::string Stopped(VexlorOptions options, unsigned timeoutSeconds,
                        const std::function<void(int pid)>& whileStalled, VexlorRun& run) const;

private:
    std::string LinkedDatabase() const;

    test_support::TemporaryDirectory m_dir;
    std::unique_ptr<PostgresTestSchema> m_schema;
};

// The report of a scan that the failed ODBC call ended: the error block, no script counted, and the
// last line that says so.
void ExpectEndedByTheOdbcError(const VexlorRun& run, const std::string& report);

}  // namespace odbc_test
