// The Win32 platform files, run as a Windows program (under Wine in CI).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/win32/dialog_template_bytes.h"
#include "platform/framework/byte_file.h"
#include "platform/framework/code_page_table.h"
#include "platform/framework/date_time.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/file_identity.h"
#include "platform/framework/installation_paths.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"
#include "platform/framework/settings_sources.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/command_line_text.h"
#include "platform/framework/win32/windows_api.h"
#include "resources/progress_dialog_template.h"
#include "support/temporary_directory.h"

using namespace vexlor::desktop;
using namespace vexlor::framework;

namespace {

// Windows' message text for an error code, as the file errors give it (without its closing full stop).
std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text itself and writes its
    // address through the buffer argument, which is why the address of the pointer is passed. The
    // text is copied before LocalFree releases it.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words(text, length);
    LocalFree(text);
    // When nothing but these characters is left, the search gives npos, and npos + 1 is 0, so the
    // whole text is erased.
    words.erase(words.find_last_not_of(L". \r\n") + 1);
    return AnsiFromWideLossy(words);
}

struct CommandLineCase {
    std::vector<std::string> words;
    std::string line;
};

TEST(WindowsCommandLine, QuotesEveryArgumentSoThatTheRunTimeSplitsItBack) {
    const std::vector<CommandLineCase> cases = {
        {{"notepad.exe", "C:\\Vexlor.txt"}, "notepad.exe \"C:\\Vexlor.txt\""},
        {{"notepad.exe", "C:\\My Reports\\scan 1.txt"}, "notepad.exe \"C:\\My Reports\\scan 1.txt\""},
        {{"C:\\Program Files\\Viewer\\view.exe", "a"}, "\"C:\\Program Files\\Viewer\\view.exe\" \"a\""},
        {{"viewer", "say \"hi\""}, "viewer \"say \\\"hi\\\"\""},
        {{"viewer", "C:\\folder\\"}, "viewer \"C:\\folder\\\\\""},
        {{"viewer", "a\\\\\"b"}, "viewer \"a\\\\\\\\\\\"b\""},
        {{"viewer", ""}, "viewer \"\""},
    };
    for (const auto& [words, line] : cases) {
        EXPECT_EQ(WindowsCommandLine(words), line);
    }
}

// Reads the in-memory template back, record by record.
class TemplateReader {
public:
    // The reader keeps a reference, so the words must outlive it.
    explicit TemplateReader(const std::vector<std::uint16_t>& words) : m_words(words) {}
    // The checked access throws when a record is shorter than expected, which fails the test
    // instead of reading past the end.
    std::uint16_t Word() { return m_words.at(m_position++); }
    std::uint32_t Dword() {
        // The low word comes first and is read in a statement of its own, because the operands of
        // | have no fixed order of evaluation.
        const std::uint32_t low = Word();
        return low | (static_cast<std::uint32_t>(Word()) << 16);
    }
    // Reads up to a zero word and takes that word too, so an empty text still moves the position
    // by one.
    std::wstring Text() {
        std::wstring text;
        for (std::uint16_t c = Word(); c != 0; c = Word()) {
            text += static_cast<wchar_t>(c);
        }
        return text;
    }
    // The position counts 16-bit words, so an odd one lies in the middle of a double word: 47
    // moves to 48, and 48 stays.
    void AlignToDword() { m_position += m_position % 2; }
    std::size_t Position() const { return m_position; }

private:
    const std::vector<std::uint16_t>& m_words;
    std::size_t m_position = 0;
};

// One control as the template should hold it, with place and size in dialog units. The class name
// is compared only when the atom is 0.
struct ExpectedControl {
    std::uint32_t style;
    int x, y, width, height;
    std::uint16_t id;
    std::uint16_t classAtom;  // 0: a class name follows
    std::wstring className;
    std::wstring text;
};

// The reads follow the order of the bytes in a dialog template, so each expectation also moves the
// reader on to the next field, and one that is added or left out shifts all that follow.
TEST(DialogTemplateWords, LayTemplate129OutAsAResourceCompilerWould) {
    const std::vector<std::uint16_t> words = DialogTemplateWords(ProgressDialogTemplate());
    TemplateReader reader(words);
    EXPECT_EQ(reader.Dword(), 0x90C00845u);
    EXPECT_EQ(reader.Dword(), 0u);
    // The loop below reads exactly three controls, so another count ends the test here.
    ASSERT_EQ(reader.Word(), 3);
    EXPECT_EQ(reader.Word(), 0);
    EXPECT_EQ(reader.Word(), 0);
    EXPECT_EQ(reader.Word(), 256);
    EXPECT_EQ(reader.Word(), 74);
    EXPECT_EQ(reader.Word(), 0) << "no menu";
    EXPECT_EQ(reader.Word(), 0) << "the standard dialog class";
    EXPECT_EQ(reader.Text(), L"Trelvo Database Scan");
    // The point size and font name are present because the style contains DS_SETFONT (0x40);
    // without that bit the controls would follow the title directly.
    EXPECT_EQ(reader.Word(), 8);
    EXPECT_EQ(reader.Text(), L"MS Sans Serif");

    // The rows stand in the order of the template, which is also the tab order. The atoms 0x0080
    // and 0x0082 are the system's button and static classes, while the progress bar has no atom
    // and is given by name.
    const std::vector<ExpectedControl> controls = {
        {0x50010000, 103, 53, 50, 14, 2, 0x0080, L"", L"Cancel"},
        {0x50020000, 7, 7, 242, 19, 1005, 0x0082, L"", L"Opening the database ..."},
        {0x50800000, 7, 28, 242, 14, 1004, 0, L"msctls_progress32", L"Progress1"},
    };
    for (const ExpectedControl& expected : controls) {
        // Each control record starts on a double word. The header ends after 47 words: 9 for the
        // fixed fields, 2 for menu and class, 21 for the title, 1 for the point size and 14 for
        // the font. One word of padding is therefore skipped before the first control.
        reader.AlignToDword();
        EXPECT_EQ(reader.Dword(), expected.style) << expected.id;
        EXPECT_EQ(reader.Dword(), 0u);
        EXPECT_EQ(reader.Word(), expected.x);
        EXPECT_EQ(reader.Word(), expected.y);
        EXPECT_EQ(reader.Word(), expected.width);
        EXPECT_EQ(reader.Word(), expected.height);
        EXPECT_EQ(reader.Word(), expected.id);
        if (expected.classAtom != 0) {
            // 0xFFFF in place of a name's first character says that an atom follows.
            EXPECT_EQ(reader.Word(), 0xFFFF);
            EXPECT_EQ(reader.Word(), expected.classAtom);
        } else {
            EXPECT_EQ(reader.Text(), expected.className);
        }
        EXPECT_EQ(reader.Text(), expected.text);
        EXPECT_EQ(reader.Word(), 0) << "no creation data";
    }
    // Nothing may follow the last control, not even padding.
    EXPECT_EQ(reader.Position(), words.size());
}

TEST(AnsiText, RefusesWhatTheAnsiCodePageCannotRepresent) {
    // The strict conversion gives no value, where the lossy one puts a question mark. That matters
    // for paths, since a replaced character would name something else.
    EXPECT_FALSE(AnsiFromWide(L"C:\\Reports\\\u2603.txt").has_value()) << "no ANSI code page has a snowman";
    EXPECT_EQ(AnsiFromWideLossy(L"a\u2603b"), "a?b");
    const auto plain = AnsiFromWide(L"C:\\Reports\\scan.txt");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, "C:\\Reports\\scan.txt");
    EXPECT_EQ(WideFromAnsi(*plain), L"C:\\Reports\\scan.txt");
}

TEST(CodePageCharacters, KnowsTheSingleByteCodePagesByTheirSettingNames) {
    const auto windows1252 = CodePageCharacters("WINDOWS-1252");
    ASSERT_TRUE(windows1252.has_value());
    // The table is indexed by the byte value. The euro sign is at 0x80 here but at 0xA4 in
    // ISO-8859-15, so a mix-up of the two tables would show.
    EXPECT_EQ((*windows1252)[0x80], u'\u20AC');
    EXPECT_EQ((*windows1252)[0x41], u'A');
    const auto dos = CodePageCharacters("cp850");
    ASSERT_TRUE(dos.has_value());
    EXPECT_EQ((*dos)[0x81], u'\u00FC');
    const auto latin9 = CodePageCharacters("ISO-8859-15");
    ASSERT_TRUE(latin9.has_value());
    EXPECT_EQ((*latin9)[0xA4], u'\u20AC');
    EXPECT_FALSE(CodePageCharacters("NOT-A-CODE-PAGE").has_value());
    EXPECT_FALSE(CodePageCharacters("UTF-8").has_value()) << "not a single-byte code page";
    EXPECT_EQ(UnicodeUpperCase(u'\u00E9'), u'\u00C9');
    // A character without an upper case comes back as it is.
    EXPECT_EQ(UnicodeUpperCase(u'1'), u'1');
}

// GoogleTest builds a new fixture for each test, so files of the same name in two tests do not
// meet.
class WindowsFiles : public ::testing::Test {
protected:
    std::string FilePath(const std::string& name) const { return m_directory.FilePath(name); }

    void Write(const std::string& path, const std::string& contents) const {
        // The stream is a temporary that closes at the end of the statement, so the writer's own
        // handle cannot disturb the sharing checks that follow. Binary mode keeps the bytes, and
        // so the sizes, exact.
        std::ofstream(path, std::ios::binary) << contents;
    }

    test_support::TemporaryDirectory m_directory;
};

TEST_F(WindowsFiles, TheReportIsNotSharedWhileItIsWritten) {
    const std::string path = FilePath("report.txt");
    CStdioFile report(
        path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::shareExclusive | CStdioFile::typeText);
    report.WriteString("line\n");
    EXPECT_LT(OsOpenForReading(path, OsReadShare::Shared), 0);
    // A refused open returns a negative number and leaves the reason in errno, which must be read
    // before another call can change it.
    EXPECT_EQ(errno, EACCES);
    report.Close();
    const int reader = OsOpenForReading(path, OsReadShare::Shared);
    EXPECT_GE(reader, 0);
    OsFileStatus status;
    ASSERT_TRUE(OsStatusOfFile(reader, status));
    // Four letters and the two bytes of CR LF make 6.
    EXPECT_EQ(status.size, 6u) << "the line feed became CR LF";
}

// A report that another program has open (here: a shared reader) is refused as in use, before it is
// emptied, whether the open truncates or not.
TEST_F(WindowsFiles, AReportThatAnotherProgramHasOpenIsRefusedAsInUse) {
    const std::string path = FilePath("held.txt");
    Write(path, "first\r\n");
    const int other = OsOpenForReading(path, OsReadShare::Shared);
    ASSERT_GE(other, 0);
    // The first round opens with truncation and the second without it. Both must fail at the open,
    // whatever would happen to the contents afterwards.
    for (const unsigned truncation : {0u, unsigned{CStdioFile::modeNoTruncate}}) {
        try {
            CStdioFile report(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::shareExclusive |
                                        CStdioFile::typeText | truncation);
            ADD_FAILURE() << "the report was opened";
        } catch (const CFileException& error) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(error.Reason(), SystemText(ERROR_SHARING_VIOLATION));
        }
    }
    OsFileStatus status;
    ASSERT_TRUE(OsStatusOfFile(other, status));
    // "first" and CR LF are 7 bytes, so neither round emptied the file.
    EXPECT_EQ(status.size, 7u);
    OsClose(other);
}

// File errors give Windows' own texts for the failure rather than the run-time library's POSIX words.
TEST_F(WindowsFiles, AMissingFileIsExplainedInTheSystemsWords) {
    const std::string path = FilePath("missing.txt");
    try {
        // Without modeCreate the open must not make the file, so a missing one is an error, which
        // this constructor throws.
        CStdioFile report(path, CStdioFile::modeWrite | CStdioFile::typeText);
        ADD_FAILURE() << "a missing file was opened";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(error.Reason(), SystemText(ERROR_FILE_NOT_FOUND));
        EXPECT_NE(error.Reason(), "No such file or directory");
    }
    CFile schema;
    CFileException error;
    // Open reports failure by its result and fills in the exception object, where the constructor
    // above throws. A missing folder has a system text of its own, different from that of a
    // missing file.
    EXPECT_FALSE(schema.Open(FilePath("no-folder\\schema.sch"), &error));
    EXPECT_EQ(error.Reason(), SystemText(ERROR_PATH_NOT_FOUND));
}

// The reason the database engine gives when it cannot open a database file.
TEST_F(WindowsFiles, ADatabaseThatAnotherProgramHoldsIsExplainedInTheSystemsWords) {
    const std::string path = FilePath("held.mdb");
    Write(path, "x");
    // The exclusive holder stands in for the other program: while it is open, even a reader
    // willing to share is refused.
    const int holder = OsOpenForReading(path, OsReadShare::Exclusive);
    ASSERT_GE(holder, 0);
    EXPECT_LT(OsOpenForReading(path, OsReadShare::Shared), 0);
    EXPECT_EQ(FailureReason(errno), SystemText(ERROR_SHARING_VIOLATION));
    OsClose(holder);
    EXPECT_LT(OsOpenForReading(FilePath("missing.mdb"), OsReadShare::Shared), 0);
    EXPECT_EQ(FailureReason(errno), SystemText(ERROR_FILE_NOT_FOUND));
}

TEST_F(WindowsFiles, TheSchemaFileKeepsOtherOpenersOutWhileItIsRead) {
    const std::string path = FilePath("schema.txt");
    Write(path, "xx0123");
    CFile schema;
    ASSERT_TRUE(schema.Open(path));
    EXPECT_LT(OsOpenForReading(path, OsReadShare::Shared), 0);
    CFile second;
    CFileException error;
    EXPECT_FALSE(second.Open(path, &error));
    // The cause differs from the report's: CFile gives accessDenied for a file in use, where
    // CStdioFile above gives sharingViolation.
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(schema.GetLength(), 6u);
    schema.Close();
    // The object whose Open failed can be used again, and it succeeds once the first holder has
    // closed.
    EXPECT_TRUE(second.Open(path));
}

TEST_F(WindowsFiles, TheDatabaseIsOpenedSharedAndReadAtAnyOffset) {
    const std::string path = FilePath("database.mdb");
    Write(path, "0123456789");
    const int first = OsOpenForReading(path, OsReadShare::Shared);
    const int second = OsOpenForReading(path, OsReadShare::Shared);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    char bytes[4] = {};
    // Reads 3 bytes from offset 7 of the ten, which gives "789". An offset equal to the size, 10,
    // gives 0 bytes and not an error.
    EXPECT_EQ(OsReadAt(first, bytes, 3, 7), 3);
    EXPECT_EQ(std::string(bytes, 3), "789");
    EXPECT_EQ(OsReadAt(second, bytes, 4, 10), 0) << "at the end of the file";
    EXPECT_EQ(OsReopenPath(first, path), path);
}

TEST_F(WindowsFiles, NamesThatDifferInCaseAloneAreOneFile) {
    const std::string path = FilePath("Report.txt");
    Write(path, "x");
    std::string upper = path;
    for (char& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(FileIdentity::OfPath(path).IsSameFileAs(FileIdentity::OfPath(upper)));
    // Neither of these files exists, so names must also compare without regard to case when there
    // is no file to look up.
    EXPECT_TRUE(
        FileIdentity::OfPath(FilePath("missing.txt")).IsSameFileAs(FileIdentity::OfPath(FilePath("MISSING.TXT"))));
    EXPECT_FALSE(FileIdentity::OfPath(path).IsSameFileAs(FileIdentity::OfPath(FilePath("other.txt"))));
}

TEST(WindowsSettings, TheConfigFileLivesInTheUsersApplicationData) {
    EXPECT_EQ(UserConfigPath({{"APPDATA", "C:\\Users\\ann\\AppData\\Roaming"}}, "Vexlor"),
              "C:\\Users\\ann\\AppData\\Roaming\\Vexlor\\vexlor.conf");
    // HOME is no substitute for APPDATA: without APPDATA there is no config path, and the result
    // is empty.
    EXPECT_EQ(UserConfigPath({{"HOME", "/home/ann"}}, "Vexlor"), "");
    // A variable that is not set is absent from the map, not present with an empty value.
    EXPECT_EQ(ProcessEnvironment().count("VEXLOR_TEST_NOT_SET"), 0u);
}

TEST(WindowsDefaults, TrelvoInstallationPathsAreTheirOwn) {
    // An installation path comes back unchanged on Windows.
    EXPECT_EQ(InstalledPath("C:\\Program Files\\Morvane\\Trelvo\\Data\\Trelvo.mdb"),
              "C:\\Program Files\\Morvane\\Trelvo\\Data\\Trelvo.mdb");
}

TEST(WindowsDateTime, FormatsInTheUsersLocale) {
    // 2001-02-03 04:05:06 UTC; the local time zone may shift the day, never the year.
    const std::string text = COleDateTime(981173106).Format();
    // The order of the fields depends on the locale, so only the year and the colon of the time
    // are looked for.
    EXPECT_NE(text.find("2001"), std::string::npos) << text;
    EXPECT_NE(text.find(':'), std::string::npos) << text;
}

}  // namespace
