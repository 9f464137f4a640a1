#include "platform/dao/odbc/spill_file.h"

#include <cerrno>
#include <cstring>

#include "platform/dao/engine/engine_errors.h"
#include "platform/framework/temporary_file.h"

namespace dao::odbc {
namespace {

constexpr const char* kSpillName = "the temporary file of long texts";

// Each text is its length (8 bytes, as the machine keeps it) followed by its bytes.
using Length = std::uint64_t;

}  // namespace

std::shared_ptr<SpillFile> SpillFile::Create() {
    std::FILE* file = OpenTemporaryFile();
    if (file == nullptr) {
        throw errors::Raise(errors::kDiskError, {kSpillName, std::strerror(errno)});
    }
    return std::shared_ptr<SpillFile>(new SpillFile(file));
}

SpillFile::SpillFile(std::FILE* file) : m_file(file) {
}

SpillFile::~SpillFile() {
    std::fclose(m_file);
}

LazyValue SpillFile::Keep(const std::string& text) {
    const Length length = text.size();
    const std::uint64_t offset = m_end;
    if (!SeekTemporaryFile(m_file, offset) || std::fwrite(&length, sizeof length, 1, m_file) != 1 ||
        std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) {
        Fail("write");
    }
    m_end += sizeof length + text.size();
    return LazyValue{shared_from_this(), offset};
}

std::string SpillFile::Read(std::uint64_t locator) const {
    Length length = 0;
    if (!SeekTemporaryFile(m_file, locator) || std::fread(&length, sizeof length, 1, m_file) != 1 ||
        length > m_end - locator - sizeof length) {
        Fail("read");
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (std::fread(text.data(), 1, text.size(), m_file) != text.size()) {
        Fail("read");
    }
    return text;
}

void SpillFile::Fail(const char* what) const {
    const int error = std::ferror(m_file) != 0 ? errno : 0;
    std::clearerr(m_file);
    throw errors::Raise(errors::kDiskError,
                        {kSpillName, std::string(what) + ": " + (error != 0 ? std::strerror(error) : "end of file")});
}

}  // namespace dao::odbc
