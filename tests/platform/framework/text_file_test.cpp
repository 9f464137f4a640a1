/*
 * Checks the file classes against a real file system: CStdioFile for writing reports, CFile for
 * reading bytes, OsOpenForReading, and FileIdentity for telling files apart. What the classes
 * write is read back through ReadBytes, an independent binary stream, so the checks see the stored
 * bytes. Written text is checked after Close, since it may sit in a buffer until then. FIFOs and
 * device files stand for targets that can block, fail or refuse truncation.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/framework/byte_file.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/file_identity.h"
#include "platform/framework/interrupt_requests.h"
#include "platform/framework/os_file.h"
#include "platform/framework/stdio_file.h"

using namespace vexlor::framework;

namespace {

// With these flags an open empties an existing file; tests that need the old contents add
// modeNoTruncate.
constexpr unsigned kReportFlags =
    CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::shareExclusive | CStdioFile::typeText;

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // use the same folder in turn, so TearDown must remove it.
        m_dir = std::filesystem::temp_directory_path() / ("vexlor-file-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(TextFileTest, LineFeedsBecomeCrLfAndOtherBytesStay) {
    const auto path = m_dir / "report.txt";
    CStdioFile file(path.string(), kReportFlags);
    // Each line feed gains a carriage return, even one that already has it, so "b\r\n" is stored
    // as "b\r\r\n".
    file.WriteString("a\nb\r\n");
    file.WriteString(std::string("\xE9\t \0z", 5));
    file.WriteString("\n");
    file.Close();
    // The length is given because of the zero byte: 7 bytes from the first call, 5 from the second
    // and 2 from the last make 14.
    EXPECT_EQ(ReadBytes(path), std::string("a\r\nb\r\r\n\xE9\t \0z\r\n", 14));
}

TEST_F(TextFileTest, AnExistingFileIsTruncated) {
    const auto path = m_dir / "old.txt";
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before the file is opened again.
    std::ofstream(path) << "a much longer previous content";
    CStdioFile file(path.string(), kReportFlags);
    file.WriteString("new\n");
    file.Close();
    EXPECT_EQ(ReadBytes(path), "new\r\n");
}

TEST_F(TextFileTest, WithoutTruncationAFileKeepsItsContentsUntilTruncated) {
    const auto path = m_dir / "old.txt";
    std::ofstream(path) << "previous content";
    CStdioFile file(path.string(), kReportFlags | CStdioFile::modeNoTruncate);
    // Opening alone has changed nothing, so a caller can compare the open file's identity with
    // another's before Truncate discards the contents.
    EXPECT_EQ(ReadBytes(path), "previous content");
    EXPECT_TRUE(file.Identity().IsSameFileAs(FileIdentity::OfPath(path.string())));
    file.Truncate();
    file.WriteString("new\n");
    file.Close();
    EXPECT_EQ(ReadBytes(path), "new\r\n");
}

TEST_F(TextFileTest, TruncatingADeviceLeavesItAlone) {
    CStdioFile file("/dev/null", kReportFlags | CStdioFile::modeNoTruncate);
    // A device has no length to cut, so Truncate must not report that as an error.
    EXPECT_NO_THROW(file.Truncate());
    file.WriteString("gone\n");
    EXPECT_NO_THROW(file.Close());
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
    // Writing is buffered, so the failure may surface in any WriteString or only in Close. The
    // lines come to some 450,000 bytes with their carriage returns, and both calls stand inside
    // the guarded part.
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

// A file taken exclusively is refused to a second exclusive opener, truncating or not, before it is
// emptied; once the first closes it, it can be taken again.
TEST_F(TextFileTest, AFileTakenExclusivelyIsRefusedToTheNextOpenerUntouched) {
    const auto path = m_dir / "report.txt";
    auto first = std::make_unique<CStdioFile>(path.string(), kReportFlags);
    first->WriteString("first\n");
    // This Close must come first: the assignment below opens the file anew before it destroys the
    // old object, which would otherwise still hold it exclusively.
    first->Close();
    first = std::make_unique<CStdioFile>(path.string(), kReportFlags | CStdioFile::modeNoTruncate);
    // The truncating flags are the telling case: the refusal has to come before the file is
    // emptied, which the check of its bytes after each attempt confirms.
    for (const unsigned flags : {kReportFlags, kReportFlags | CStdioFile::modeNoTruncate}) {
        try {
            CStdioFile second(path.string(), flags);
            // Records the failure without leaving the test, so the second set of flags is tried as
            // well.
            ADD_FAILURE() << "the file was taken twice";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(e.Reason(), "In use by another program");
            EXPECT_EQ(e.m_strFileName, path.string());
        }
        EXPECT_EQ(ReadBytes(path), "first\r\n");
    }
    first->Close();
    CStdioFile again(path.string(), kReportFlags);
    again.WriteString("again\n");
    again.Close();
    EXPECT_EQ(ReadBytes(path), "again\r\n");
}

// A FIFO is opened once its reader comes; a cancel or quit request while nobody reads it ends the wait.
TEST_F(TextFileTest, AFifoIsOpenedWhenItsReaderComesAndARequestEndsTheWait) {
    const std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = -1;
    std::thread comes([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Without O_NONBLOCK this open could itself wait for a writer. The constructor below is
        // the side that has to wait, for about 200 milliseconds.
        reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    });
    CStdioFile file(fifo, kReportFlags);
    // The join also makes the thread's write to `reader` visible here before it is used.
    comes.join();
    file.WriteString("x\n");
    file.Close();
    char bytes[4] = {};
    // Three bytes arrive because "x\n" is written as "x\r\n".
    EXPECT_EQ(::read(reader, bytes, sizeof bytes), 3);
    ::close(reader);

    // The reader is closed by now, so the next open finds nobody and waits until the counted
    // request ends it with an exception.
    std::thread request([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        CountInterruptRequest();
    });
    EXPECT_THROW(CStdioFile(fifo, kReportFlags), WaitEndedByRequest);
    request.join();
}

TEST_F(TextFileTest, ByteFileReadsEveryByteIncludingZeros) {
    const auto path = m_dir / "schema.bin";
    // The length of 8 keeps the zero byte and what follows it. The line end must come back as it
    // is, since CFile does not translate.
    const std::string content("ab\0cd\r\n\xFF", 8);
    std::ofstream(path, std::ios::binary) << content;
    CFile file;
    ASSERT_TRUE(file.Open(path.string()));
    ASSERT_EQ(file.GetLength(), content.size());
    std::string read(content.size(), '\0');
    EXPECT_EQ(file.Read(read.data(), read.size()), content.size());
    EXPECT_EQ(read, content);
}

TEST_F(TextFileTest, ByteFileOpenReportsFailureByItsResult) {
    CFile file;
    CFileException error;
    // Open answers false instead of throwing and fills in the exception object when one is passed.
    // The call with the empty path leaves it out.
    EXPECT_FALSE(file.Open((m_dir / "absent").string(), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.Reason(), "No such file or directory");
    EXPECT_FALSE(file.Open(""));
}

// Only a regular file is read: anything else is refused at once, never waited on. The FIFO has a
// reader and a writer (this test), so an open that took it would not wait but read nothing.
TEST_F(TextFileTest, ByteFileRefusesWhatIsNotARegularFile) {
    const std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening for both reading and writing makes this process its own peer, so the open does not
    // wait for another.
    const int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    struct Case {
        std::string path;
        CFileException::Cause cause;
        const char* reason;
    };
    // A directory has a cause of its own, while a FIFO and a device share notRegularFile. Each
    // refusal also names the path.
    for (const Case& refused : {Case{m_dir.string(), CFileException::badPath, "Is a directory"},
                                Case{fifo, CFileException::notRegularFile, "Not a regular file"},
                                Case{"/dev/null", CFileException::notRegularFile, "Not a regular file"}}) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(refused.path, &error)) << refused.path;
        EXPECT_EQ(error.m_cause, refused.cause) << refused.path;
        EXPECT_EQ(error.Reason(), refused.reason) << refused.path;
        EXPECT_EQ(error.m_strFileName, refused.path);
    }
    ::close(held);
}

// The engine's open of a database file never waits for a FIFO's writer: it gets a descriptor at once,
// which reads blocking like any other (the engine then refuses what is not a regular file). Tried in
// a child process that an alarm ends should the open wait.
TEST_F(TextFileTest, OpenForReadingNeverWaitsForAFifosWriter) {
    const std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The default action of the alarm signal ends the child, so a blocked open shows up in the
        // parent as a death by signal after 30 seconds.
        alarm(30);
        const int descriptor = OsOpenForReading(fifo, OsReadShare::Shared);
        // Status 0 needs both a valid descriptor and O_NONBLOCK switched off again. _exit leaves
        // without running the exit handlers or flushing the buffers copied from the parent.
        _exit(descriptor >= 0 && (fcntl(descriptor, F_GETFL) & O_NONBLOCK) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "the open waited for a writer";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no blocking descriptor";
}

// Two names are one file when they reach one inode; a name that does not exist matches only a name
// that resolves to the same place.
TEST_F(TextFileTest, FileIdentityComparesFilesNotTexts) {
    const auto file = m_dir / "a.mdb";
    std::ofstream(file) << "x";
    std::filesystem::create_symlink(file, m_dir / "symlink.mdb");
    std::filesystem::create_hard_link(file, m_dir / "hardlink.mdb");
    // The folder must exist for "sub/../a.mdb" to resolve.
    std::filesystem::create_directory(m_dir / "sub");
    // The contents equal those of a.mdb, so a comparison by contents would wrongly call the two
    // files one.
    std::ofstream(m_dir / "other.mdb") << "x";
    const FileIdentity original = FileIdentity::OfPath(file.string());
    ASSERT_TRUE(original.Exists());
    for (const std::string& same : {(m_dir / "symlink.mdb").string(), (m_dir / "hardlink.mdb").string(),
                                    (m_dir / "sub" / ".." / "a.mdb").string(), (m_dir / "." / "a.mdb").string()}) {
        EXPECT_TRUE(FileIdentity::OfPath(same).IsSameFileAs(original)) << same;
    }
    EXPECT_FALSE(FileIdentity::OfPath((m_dir / "other.mdb").string()).IsSameFileAs(original));

    const FileIdentity missing = FileIdentity::OfPath((m_dir / "missing.mdb").string());
    EXPECT_FALSE(missing.Exists());
    // Neither name exists, yet both resolve to the same place and so match; missing2.mdb in the
    // same folder does not.
    EXPECT_TRUE(FileIdentity::OfPath((m_dir / "sub" / ".." / "missing.mdb").string()).IsSameFileAs(missing));
    EXPECT_FALSE(FileIdentity::OfPath((m_dir / "missing2.mdb").string()).IsSameFileAs(missing));
    EXPECT_FALSE(missing.IsSameFileAs(original));
    // An empty path matches nothing, not even another empty path.
    EXPECT_FALSE(FileIdentity::OfPath("").IsSameFileAs(FileIdentity::OfPath("")));
}

}  // namespace
