// The temporary file of long texts from a data source: where it is made, and how a failed write is named.
#include "platform/dao/odbc/spill_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/core/engine_error.h"
#include "support/temporary_directory.h"

namespace {

using test_support::TemporaryDirectory;
using vexlor::dao::odbc::SpillFile;

// TMPDIR set to a folder for the life of the object, then restored.
class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const std::string& folder) {
        if (const char* before = std::getenv("TMPDIR")) {
            m_before = before;
        }
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting() {
        if (m_before) {
            setenv("TMPDIR", m_before->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    std::optional<std::string> m_before;
};

// The files this process has open inside the folder, as the system names them.
std::vector<std::string> OpenFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(descriptor.path(), error).string();
        if (!error && target.starts_with(folder.string() + "/")) {
            files.push_back(target);
        }
    }
    return files;
}

TEST(SpillFile, IsMadeUnnamedInTheFolderTmpdirNames) {
    const TemporaryDirectory folder;
    const TemporaryFolderSetting setting(folder.FilePath(""));
    const auto spill = SpillFile::Create();
    const std::string text(5000, 'x');
    const vexlor::dao::LazyValue value = spill->Keep(text);

    EXPECT_EQ(OpenFilesIn(folder.Path()).size(), 1u) << "the file is not in TMPDIR";
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the file keeps a name";
    EXPECT_EQ(value.Read(), text);
}

// Texts that fill a block of the file exactly, pass its end, exceed a whole block or are empty, some
// kept after a read has written the block out, all read back in another order than kept.
TEST(SpillFile, GivesBackEveryTextWhereverItsBlockEnds) {
    constexpr std::size_t kBlock = 1 << 20;
    constexpr std::size_t kLength = sizeof(std::uint64_t);
    const std::vector<std::size_t> first = {5000, kBlock - 2 * kLength - 5000, 0, 300, kBlock, 7, kBlock - 100};
    const std::vector<std::size_t> second = {1, 3 * kBlock + 5, 200, 0};
    const auto spill = SpillFile::Create();
    std::vector<std::string> texts;
    std::vector<vexlor::dao::LazyValue> values;
    auto keep = [&](std::size_t size) {
        texts.push_back(std::string(size, static_cast<char>('a' + texts.size())));
        values.push_back(spill->Keep(texts.back()));
    };
    for (const std::size_t size : first) {
        keep(size);
    }
    EXPECT_EQ(values[3].Read(), texts[3]);
    for (const std::size_t size : second) {
        keep(size);
    }
    for (std::size_t i = texts.size(); i-- > 0;) {
        EXPECT_TRUE(values[i].Read() == texts[i]) << "text " << i << " of " << texts[i].size() << " bytes";
    }
}

struct FailedWrite {
    const char* label;
    std::size_t secondText;  // kept after a first text that fills the file up to its limit
};

void PrintTo(const FailedWrite& write, std::ostream* out) {
    *out << write.label;
}

class SpillFileWrite : public testing::TestWithParam<FailedWrite> {};

constexpr rlim_t kFileSizeLimit = 3 * 4096;

// Keeps a text that fills the file to the limit, then the second, and reads the first back; prints
// the error met, then ends.
[[noreturn]] void FillThenRead(std::size_t secondText) {
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG, as it would with ENOSPC on a full disk
    try {
        const auto spill = SpillFile::Create();
        const vexlor::dao::LazyValue first = spill->Keep(std::string(kFileSizeLimit - sizeof(std::uint64_t), 'a'));
        spill->Keep(std::string(secondText, 'b'));
        first.Read();
        std::fputs("no error\n", stderr);
    } catch (const vexlor::dao::EngineError& error) {
        std::fprintf(stderr, "%d %s\n", error.code, error.description.c_str());
    }
    std::_Exit(0);
}

// A file that cannot grow (a full disk, here the file-size limit) is a failed write, whether the write
// fails at once (a long text) or when the texts that wait in the file's buffer are written out before
// a read (a short one).
TEST_P(SpillFileWrite, ThatFailsIsNamedAsAWrite) {
    const TemporaryDirectory folder;
    const TemporaryFolderSetting setting(folder.Path().string());
    EXPECT_EXIT(FillThenRead(GetParam().secondText), testing::ExitedWithCode(0),
                "^3043 Disk or network error while writing the temporary file of long texts in '" +
                    folder.Path().string() + "' \\(File too large\\)\\.\n$");
}

INSTANTIATE_TEST_SUITE_P(Texts, SpillFileWrite,
                         testing::Values(FailedWrite{"WaitingInTheBuffer", 100}, FailedWrite{"Long", 20000}),
                         [](const auto& write) { return std::string(write.param.label); });

}  // namespace
