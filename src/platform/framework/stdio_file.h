#pragma once

#include <string>
#include <string_view>

#include "platform/framework/text_output.h"

// A text-mode output file: every line feed written becomes CR LF on disk.
// Construction opens the file (throwing CFileException on failure); destruction closes it quietly.
class CStdioFile : public TextOutput {
public:
    enum OpenFlags : unsigned {
        modeWrite = 0x0001,
        shareExclusive = 0x0010,
        modeCreate = 0x1000,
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

private:
    void Flush();

    std::string m_strPath;
    int m_fd = -1;
    std::string m_buffer;
};
