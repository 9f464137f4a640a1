#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/framework/byte_file.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/stdio_file.h"

namespace {

constexpr unsigned kReportFlags =
    CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::shareExclusive | CStdioFile::typeText;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("vexlor-file-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(TextFileTest, LineFeedsBecomeCrLfAndOtherBytesStay) {
    const auto path = m_dir / "report.txt";
    CStdioFile file(path.string(), kReportFlags);
    file.WriteString("a\nb\r\n");
    file.WriteString(std::string("\xE9\t \0z", 5));
    file.WriteString("\n");
    file.Close();
    EXPECT_EQ(ReadBytes(path), std::string("a\r\nb\r\r\n\xE9\t \0z\r\n", 14));
}

TEST_F(TextFileTest, AnExistingFileIsTruncated) {
    const auto path = m_dir / "old.txt";
    std::ofstream(path) << "a much longer previous content";
    CStdioFile file(path.string(), kReportFlags);
    file.WriteString("new\n");
    file.Close();
    EXPECT_EQ(ReadBytes(path), "new\r\n");
}

TEST_F(TextFileTest, AFolderThatDoesNotExistFailsAtCreation) {
    try {
        CStdioFile file((m_dir / "missing" / "r.txt").string(), kReportFlags);
        FAIL() << "the file was created";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_NE(e.m_strFileName.find("missing"), std::string::npos);
    }
}

TEST_F(TextFileTest, AFullDiskFailsOnWriteOrClose) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    CStdioFile file("/dev/full", kReportFlags);
    auto writeMuchAndClose = [&file] {
        for (int i = 0; i < 10000; ++i) {
            file.WriteString("a line of report text that fills the buffer\n");
        }
        file.Close();
    };
    try {
        writeMuchAndClose();
        FAIL() << "the full disk went unnoticed";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
}

TEST_F(TextFileTest, ByteFileReadsEveryByteIncludingZeros) {
    const auto path = m_dir / "schema.bin";
    const std::string content("ab\0cd\r\n\xFF", 8);
    std::ofstream(path, std::ios::binary) << content;
    CFile file;
    ASSERT_TRUE(file.Open(path.string(), CFile::modeRead));
    ASSERT_EQ(file.GetLength(), content.size());
    std::string read(content.size(), '\0');
    EXPECT_EQ(file.Read(read.data(), read.size()), content.size());
    EXPECT_EQ(read, content);
}

TEST_F(TextFileTest, ByteFileOpenReportsFailureByItsResult) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((m_dir / "absent").string(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.Open("", CFile::modeRead));
    EXPECT_FALSE(file.Open(m_dir.string(), CFile::modeRead));
}

}  // namespace
