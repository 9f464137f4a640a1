#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/dao/core/cell.h"

namespace vexlor::dao::odbc {

// Long texts of a data source's rows kept out of memory until they are asked for: each is appended
// to an unnamed file in the folder for temporary files (TMPDIR), gathered into blocks of a megabyte
// (a larger text goes out by itself), and read back by its offset without a buffer, so a result (and its
// sort) holds a locator per row, whatever the size of its texts. The file goes with the last value kept.
class SpillFile final : public LazySource, public std::enable_shared_from_this<SpillFile> {
public:
    // Throws EngineError 3043 (a write error) when no temporary file can be made.
    static std::shared_ptr<SpillFile> Create();
    ~SpillFile() override;
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Appends the text; the value reads it back. Throws EngineError 3043 when the write fails.
    LazyValue Keep(const std::string& text);
    // Throws EngineError 3043: a write error when texts kept before cannot be written out (a full
    // disk shows here, as they wait in a block not yet written), else a read error.
    std::string Read(std::uint64_t locator) const override;

private:
    SpillFile(std::FILE* file, std::string folder);
    // Writes out the texts waiting in the block; throws EngineError 3043 when that fails.
    void WriteBlock() const;
    [[noreturn]] void Fail(bool writing) const;

    std::FILE* m_file;
    std::string m_folder;         // named in the errors
    std::uint64_t m_end = 0;      // where the next text goes
    mutable std::string m_block;  // texts kept since the last block was written, which end at m_end
};

}  // namespace vexlor::dao::odbc
