/*
 * Checks that a schema file is read, decrypted and split into the connection settings, and that a
 * failed read leaves those settings alone. Each test writes bytes with UseSchemaFile, which also
 * points the settings at them, then calls ReadSchemaFile and compares the decoded values.
 * SchemaFileContents supplies the encrypted form, optionally with a chosen two-character lead that
 * decoding skips. The settings object lives through a whole test, so a second read meets the
 * values of the first.
 */
#include "decoding/schema_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "decoding/connection_settings.h"
#include "platform/framework/file_exception.h"
#include "support/ice_test_encryptor.h"

using namespace vexlor::decoding;
using namespace vexlor::framework;

namespace {

// A fresh directory for schema files, the default key, and connection settings that start out empty.
class SchemaFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; m_directory takes the finished name only after the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "vexlor-schema-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(m_directory); }

    // Writes the bytes to a file of the test directory and names it in the connection settings.
    void UseSchemaFile(const std::string& contents) {
        const std::filesystem::path path = m_directory / "schema.dat";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it. The name is the same on each call, and a later call
        // replaces the earlier contents.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(contents.data(), static_cast<std::streamsize>(contents.size()));
        m_settings.schemaFilePath = path.string();
    }

    void ExpectDecodedValues(const std::string& connectionString, const std::string& connectOptions,
                             const std::string& schemaName) const {
        EXPECT_EQ(m_settings.connectionString, connectionString);
        EXPECT_EQ(m_settings.connectOptions, connectOptions);
        EXPECT_EQ(m_settings.schemaName, schemaName);
    }

    std::filesystem::path m_directory;
    const std::string m_keyText = std::string(kDefaultKeyText);
    ConnectionSettingSet m_settings;
};

TEST_F(SchemaFileTest, ReadsDecryptsAndSplitsTheFile) {
    m_settings.dataSourceName = "TrelvoDSN";
    UseSchemaFile(SchemaFileContents("UID=tester;PWD=s3cret;SCH=TRELVO;APP=Vexlor"));
    ASSERT_TRUE(ReadSchemaFile(m_settings, m_keyText));
    // The connect options are the text before "SCH=", its last semicolon included. The schema name
    // ends at the next semicolon, so "APP=Vexlor" appears only in the full connection string.
    ExpectDecodedValues("UID=tester;PWD=s3cret;SCH=TRELVO;APP=Vexlor", "UID=tester;PWD=s3cret;", "TRELVO");
    EXPECT_EQ(m_settings.dataSourceName, "TrelvoDSN");
}

TEST_F(SchemaFileTest, ReadsZeroBytesAsCiphertext) {
    // "wDAA" encrypts to a block that starts with a zero byte; the leading characters may be zero too.
    const std::string contents = SchemaFileContents("UID=wDAA;SCH=S1", std::string(2, '\0'));
    // Index 10 lies past the two leading characters and eight bytes of ciphertext. Without a zero
    // byte there, the test would prove nothing about zeros in the middle of a file.
    ASSERT_EQ(contents[2 + 8], '\0');
    // The six zero bytes added at the end must leave no trace in the decoded text.
    UseSchemaFile(contents + std::string(6, '\0'));
    ASSERT_TRUE(ReadSchemaFile(m_settings, m_keyText));
    ExpectDecodedValues("UID=wDAA;SCH=S1", "UID=wDAA;", "S1");
}

TEST_F(SchemaFileTest, RemovesLeadingWhiteSpaceOnly) {
    UseSchemaFile(SchemaFileContents(" \t\r\n\v\fUSR=abc; SCH=x ;A=1 "));
    ASSERT_TRUE(ReadSchemaFile(m_settings, m_keyText));
    // The blank before "SCH=" keeps it from being taken as the schema key: the options stay whole
    // and the schema name comes from USR. The blank at the very end survives.
    ExpectDecodedValues("USR=abc; SCH=x ;A=1 ", "USR=abc; SCH=x ;A=1 ", "abc");
}

TEST_F(SchemaFileTest, FilesShorterThanThreeCharactersGiveEmptyValues) {
    for (const std::string contents : {"", "X", "XY"}) {
        // The old values show that a short file stores empty strings and counts as a success,
        // rather than leaving the settings as they were.
        m_settings.connectionString = "old";
        m_settings.connectOptions = "old";
        m_settings.schemaName = "old";
        UseSchemaFile(contents);
        EXPECT_TRUE(ReadSchemaFile(m_settings, m_keyText)) << contents.size() << " characters";
        ExpectDecodedValues("", "", "");
    }
}

TEST_F(SchemaFileTest, EachReadReplacesAllThreeValues) {
    UseSchemaFile(SchemaFileContents("A=1;SCH=FIRST"));
    ASSERT_TRUE(ReadSchemaFile(m_settings, m_keyText));
    // Without a schema key the options equal the whole string, and "FIRST" from the previous read
    // must be gone.
    UseSchemaFile(SchemaFileContents("DRIVER=x"));
    ASSERT_TRUE(ReadSchemaFile(m_settings, m_keyText));
    ExpectDecodedValues("DRIVER=x", "DRIVER=x", "");
}

TEST_F(SchemaFileTest, FileThatCannotBeReadChangesNothingAndSaysWhy) {
    // A successful read comes first, so that there are values which a failed read could damage.
    UseSchemaFile(SchemaFileContents("A=1;SCH=KEPT"));
    ASSERT_TRUE(ReadSchemaFile(m_settings, m_keyText));
    // The FIFO has a reader and a writer (this test): an open that took it would not wait but read nothing.
    const std::string fifo = (m_directory / "schema.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    // Larger than the largest schema file read; sparse, so that it costs no disk.
    const std::filesystem::path large = m_directory / "large.dat";
    std::ofstream(large, std::ios::binary) << "xx";
    // One byte over the limit; AFileOfTheLargestSizeIsRead covers the limit itself.
    std::filesystem::resize_file(large, kMaxSchemaFileSize + 1);
    struct Unreadable {
        std::string path;
        const char* reason;
    };
    for (const Unreadable& file :
         {Unreadable{(m_directory / "missing.dat").string(), "No such file or directory"},
          Unreadable{m_directory.string(), "Is a directory"}, Unreadable{"", "No such file or directory"},
          Unreadable{fifo, "Not a regular file"}, Unreadable{"/dev/zero", "Not a regular file"},
          Unreadable{large.string(), "File too large"}}) {
        m_settings.schemaFilePath = file.path;
        // A new object for each case, so that a reason cannot be left over from the case before.
        CFileException error;
        EXPECT_FALSE(ReadSchemaFile(m_settings, m_keyText, &error)) << file.path;
        EXPECT_EQ(error.Reason(), file.reason) << file.path;
        ExpectDecodedValues("A=1;SCH=KEPT", "A=1;", "KEPT");
    }
    ::close(held);
}

TEST_F(SchemaFileTest, AFileOfTheLargestSizeIsRead) {
    std::string contents = SchemaFileContents("A=1;SCH=BIG");
    contents.resize(kMaxSchemaFileSize, '0');
    UseSchemaFile(contents);
    EXPECT_TRUE(ReadSchemaFile(m_settings, m_keyText));
    // The padding is decrypted along with the real ciphertext and gives text of no interest, so
    // only the start is compared, and a failure prints just 40 characters.
    EXPECT_TRUE(m_settings.connectionString.starts_with("A=1;SCH=BIG")) << m_settings.connectionString.substr(0, 40);
}

TEST_F(SchemaFileTest, DecodeSchemaContentsSkipsTwoCharactersAndDecryptsTheRest) {
    // The two blanks are gone from the result, so the leading white space is already removed at
    // this level and not only by ReadSchemaFile.
    EXPECT_EQ(DecodeSchemaContents(SchemaFileContents("  A=1;SCH=S1", "ab"), m_keyText), "A=1;SCH=S1");
    EXPECT_EQ(DecodeSchemaContents("a", m_keyText), "");
}

}  // namespace
