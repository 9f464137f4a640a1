#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/framework/file_identity.h"
#include "platform/framework/text_output.h"

namespace vexlor::framework {

// A text-mode output file: every line feed written becomes CR LF on disk.
// Construction opens the file (throwing CFileException on failure) without waiting in the system: a FIFO
// that nobody reads yet is opened once its reader comes, and a cancel or quit request meanwhile ends
// the wait with WaitEndedByRequest. Destruction closes it quietly.
class CStdioFile : public TextOutput {
public:
    enum OpenFlags : unsigned {
        modeWrite = 0x0001,
        shareExclusive = 0x0010,  // no other opener shares it (POSIX: an advisory lock on a regular file);
                                  // one that holds it makes the open fail with sharingViolation
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,  // with modeCreate: an existing file keeps its contents until Truncate
        typeText = 0x4000,
    };

    CStdioFile(const std::string& path, unsigned openFlags);
    ~CStdioFile() override;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    void WriteString(std::string_view text) override;
    // Flushes and closes; a failure raises CFileException. Closing twice is harmless.
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The file that was opened, whatever path led to it.
    FileIdentity Identity() const;
    // Empties a regular file, as opening it with truncation would; a pipe, a terminal or a device is
    // left as it is. A failure raises CFileException.
    void Truncate();

private:
    // The buffered report is written out once it holds this much.
    static constexpr std::size_t kFlushThreshold = std::size_t{64} * 1024;

    void Flush();

    std::string m_strPath;
    int m_fd = -1;
    std::string m_buffer;
};

}  // namespace vexlor::framework
