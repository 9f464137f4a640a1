#include "platform/dao/odbc/spill_file.h"

#include <cerrno>
#include <cstring>

#include "platform/dao/core/engine_errors.h"
#include "platform/framework/temporary_file.h"

namespace vexlor::dao::odbc {

using framework::OpenTemporaryFile;
using framework::SeekTemporaryFile;
using framework::TemporaryFolder;
namespace {

// Each text is its length (8 bytes, as the machine keeps it) followed by its bytes.
using Length = std::uint64_t;

// Texts are gathered into blocks of this size and written a block in one call; the file itself has
// no buffer, so a text is read back in two calls, whatever its size.
constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

std::shared_ptr<SpillFile> SpillFile::Create() {
    std::string folder = TemporaryFolder();
    std::FILE* file = OpenTemporaryFile();
    if (file == nullptr) {
        throw errors::Raise(errors::kTemporaryFileWriteError, {folder, std::strerror(errno)});
    }
    return std::shared_ptr<SpillFile>(new SpillFile(file, std::move(folder)));
}

SpillFile::SpillFile(std::FILE* file, std::string folder) : m_file(file), m_folder(std::move(folder)) {
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_block.reserve(kBlockSize);
}

SpillFile::~SpillFile() {
    std::fclose(m_file);
}

LazyValue SpillFile::Keep(const std::string& text) {
    const Length length = text.size();
    const std::uint64_t offset = m_end;
    if (m_block.size() + sizeof length + text.size() > kBlockSize) {
        WriteBlock();
    }
    m_end += sizeof length + text.size();
    if (sizeof length + text.size() > kBlockSize) {
        // A text larger than a block goes out at once, without a copy.
        if (!SeekTemporaryFile(m_file, offset) || std::fwrite(&length, sizeof length, 1, m_file) != 1 ||
            std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) {
            Fail(true);
        }
    } else {
        m_block.append(reinterpret_cast<const char*>(&length), sizeof length);
        m_block.append(text);
    }
    return LazyValue{shared_from_this(), offset};
}

std::string SpillFile::Read(std::uint64_t locator) const {
    WriteBlock();
    Length length = 0;
    if (!SeekTemporaryFile(m_file, locator) || std::fread(&length, sizeof length, 1, m_file) != 1 ||
        length > m_end - locator - sizeof length) {
        Fail(false);
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (std::fread(text.data(), 1, text.size(), m_file) != text.size()) {
        Fail(false);
    }
    return text;
}

void SpillFile::WriteBlock() const {
    if (m_block.empty()) {
        return;
    }
    if (!SeekTemporaryFile(m_file, m_end - m_block.size()) ||
        std::fwrite(m_block.data(), 1, m_block.size(), m_file) != m_block.size()) {
        m_block.clear();
        Fail(true);
    }
    m_block.clear();
}

void SpillFile::Fail(bool writing) const {
    const int error = std::ferror(m_file) != 0 ? errno : 0;
    std::clearerr(m_file);
    throw errors::Raise(writing ? errors::kTemporaryFileWriteError : errors::kTemporaryFileReadError,
                        {m_folder, error != 0 ? std::strerror(error) : "end of file"});
}

}  // namespace vexlor::dao::odbc
