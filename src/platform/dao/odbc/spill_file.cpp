#include "platform/dao/odbc/spill_file.h"

#include <cerrno>
#include <cstring>

#include "platform/dao/engine/engine_errors.h"
#include "platform/framework/temporary_file.h"

namespace dao::odbc {
namespace {

// Each text is its length (8 bytes, as the machine keeps it) followed by its bytes.
using Length = std::uint64_t;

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
}

SpillFile::~SpillFile() {
    std::fclose(m_file);
}

LazyValue SpillFile::Keep(const std::string& text) {
    const Length length = text.size();
    const std::uint64_t offset = m_end;
    m_unwritten = true;
    if (!SeekTemporaryFile(m_file, offset) || std::fwrite(&length, sizeof length, 1, m_file) != 1 ||
        std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) {
        Fail(true);
    }
    m_end += sizeof length + text.size();
    return LazyValue{shared_from_this(), offset};
}

std::string SpillFile::Read(std::uint64_t locator) const {
    if (m_unwritten) {
        if (std::fflush(m_file) != 0) {
            Fail(true);
        }
        m_unwritten = false;
    }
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

void SpillFile::Fail(bool writing) const {
    const int error = std::ferror(m_file) != 0 ? errno : 0;
    std::clearerr(m_file);
    throw errors::Raise(writing ? errors::kTemporaryFileWriteError : errors::kTemporaryFileReadError,
                        {m_folder, error != 0 ? std::strerror(error) : "end of file"});
}

}  // namespace dao::odbc
