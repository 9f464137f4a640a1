// Opening databases: files that are no databases, connect texts, the code page setting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

// The error code of opening the file as the unprivileged user "nobody", in a child process: the
// superuser reads every file.
int ErrorCodeAsNobody(const std::string& path) {
    constexpr uid_t kNobody = 65534;
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because setgid is refused once setuid has given up the superuser's
        // rights. Exit 255 keeps a failed switch apart from both results of the open.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(255);
        }
        CDaoDatabase database;
        // An exit status carries only eight bits, too few for 3051, so 0 stands for that code and
        // 1 for anything else. _exit skips the exit handlers and buffered output the child
        // inherited from the test process.
        _exit(dao_test::ErrorCodeOf([&] { database.Open(path, false, false, ""); }) == 3051 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Exit 0 is turned back into 3051. A child that exits with 1 or 255, or is killed by a signal,
    // gives -1, which equals no expected code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 3051 : -1;
}

class DatabaseOpen : public dao_test::EngineTest {
protected:
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const std::string path = m_folder.FilePath(name);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(DatabaseOpen, AMissingFileIsNotFound) {
    const std::string path = m_folder.FilePath("missing.mdb");
    CDaoDatabase database;
    const CDaoException error = dao_test::ExceptionOf([&] { database.Open(path, false, false, ""); });
    ASSERT_TRUE(error.m_pErrorInfo);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3024);
    EXPECT_EQ(error.m_pErrorInfo->m_strDescription, "Could not find file '" + path + "'.");
    EXPECT_EQ(error.m_pErrorInfo->m_strSource, "DAO.Database");
    // The scode holds the DAO error number in its low 16 bits: 0x0BD0 is 3024. The cast is needed
    // because the value is negative as a signed 32-bit number.
    EXPECT_EQ(error.m_scode, static_cast<std::int32_t>(0x800A0BD0u));
    EXPECT_EQ(error.m_nAfxDaoError, NO_AFX_DAO_ERROR);
    EXPECT_EQ(error.GetErrorCount(), 1);
    EXPECT_FALSE(database.IsOpen());
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open("", false, false, ""); }), 3024);
    // A path that runs through something missing gives the same code as a missing file in an
    // existing folder.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open(path + "/sub.mdb", false, false, ""); }), 3024);
}

TEST_F(DatabaseOpen, FilesThatAreNoJetDatabaseAreUnrecognized) {
    std::string aceHeader(4096, '\0');
    // The length of 20 (4 bytes, 15 letters and spaces, a closing zero) must be given, since a
    // string built from the bare literal would end at its first zero byte and be empty.
    aceHeader.replace(0, 20, std::string("\x00\x01\x00\x00Standard ACE DB\x00", 20));
    std::string futureJet(4096, '\0');
    futureJet.replace(0, 20, std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    // The signature is right here, so only the version byte at 0x14 can cause the refusal. The
    // test files use 0 for Jet 3 and 1 for Jet 4; 2 is neither.
    futureJet[0x14] = 2;
    // Signature and version byte both fit Jet 4, but 3000 bytes are less than one 4096-byte page,
    // so the length alone must lead to 3343.
    std::string shortJet4 = futureJet.substr(0, 3000);
    shortJet4[0x14] = 1;
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, std::string>>{{"empty.mdb", ""},
                                                          {"text.mdb", "This is a text file, not a database.\n"},
                                                          {"zeros.mdb", std::string(8192, '\0')},
                                                          {"ace.mdb", aceHeader},
                                                          {"future.mdb", futureJet},
                                                          {"short.mdb", shortJet4}}) {
        CDaoDatabase database;
        const std::string path = WriteBytes(name, bytes);
        EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open(path, false, false, ""); }), 3343) << name;
        EXPECT_FALSE(database.IsOpen());
    }
}

TEST_F(DatabaseOpen, FoldersAndUnreadableFilesCannotBeOpened) {
    CDaoDatabase database;
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open(m_folder.Path().string(), false, false, ""); }), 3051);
    const std::string path = Write(test_support::TrelvoDatabaseBuilder().WithSystemTable());
    // The file still exists but nobody may read it, which must be told apart from a missing file
    // (3024) and from unknown content (3343).
    chmod(path.c_str(), 0);
    if (geteuid() == 0) {
        // Others may now pass through the folder without listing it. If the folder itself kept the
        // child out, the mode of the file would not be what is tested.
        chmod(m_folder.Path().c_str(), 0711);
        EXPECT_EQ(ErrorCodeAsNobody(path), 3051);
    } else {
        EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open(path, false, false, ""); }), 3051);
    }
}

// A linked file swapped again and again for a FIFO that has no writer: an open that meets the FIFO
// never waits for a writer; it reads the file, or fails saying what it met. A helper opens the
// FIFO's writing end whenever it can, which frees an open that does wait; that open then reads an
// empty file (3343), which no try may show.
TEST_F(DatabaseOpen, ALinkedFileSwappedForAFifoNeverBlocksTheOpen) {
    const std::string sources =
        Write(test_support::TrelvoDatabaseBuilder().AddAlias(std::string("a"), std::string("A.EXE")), "sources.mdb");
    const std::string fifo = m_folder.FilePath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string linked = m_folder.FilePath("linked.mdb");
    const std::string swapping = m_folder.FilePath("swapping");
    // A hard link, so the name linked starts out as the very file sources. All these names lie in
    // one folder because link and rename work only within one file system.
    ASSERT_EQ(link(sources.c_str(), linked.c_str()), 0);
    vexlor::mkmdb::Database linking = test_support::TrelvoDatabaseBuilder().WithSystemTable().Build();
    linking.accessLinks.push_back(vexlor::mkmdb::AccessLink{"ZV_MAP_ATTACH_ALIAS", linked, "ZV_MAP_ATTACH_ALIAS"});
    const std::string database = Write(linking, "linking.mdb");

    std::atomic<bool> done = false;
    std::thread swapper([&] {
        // The first turn has to bring the FIFO, since linked starts as the sources file. Rename
        // does nothing when both names already mean the same file; swapping would then stay behind
        // and the next link call would fail.
        for (bool toFifo = true; !done; toFifo = !toFifo) {
            if (link((toFifo ? fifo : sources).c_str(), swapping.c_str()) == 0) {
                // Rename replaces the name in one step, so linked exists at every moment as either
                // the file or the FIFO. Removing it and linking anew would leave a gap without any
                // file.
                rename(swapping.c_str(), linked.c_str());
            }
        }
    });
    std::thread freer([&] {
        while (!done) {
            // With O_NONBLOCK, opening the writing end fails at once while no reader has the FIFO
            // open. Without it this thread could itself wait forever and the join below would
            // never return.
            const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                close(writer);
            }
            std::this_thread::yield();
        }
    });
    std::set<int> codes;
    std::set<std::string> failures;
    // Whether a try meets the FIFO depends on timing, so one try proves little. Each try uses a
    // new CDaoDatabase, because the link is resolved when a database is opened.
    for (int attempt = 0; attempt < 400; ++attempt) {
        try {
            CDaoDatabase opened;
            opened.Open(database, false, false, "");
            dao_test::ReadRows(opened, "ZV_MAP_ATTACH_ALIAS", {"MODULE"});
            // 0 records a try that opened the database and read the linked table.
            codes.insert(0);
        } catch (const CDaoException& error) {
            codes.insert(error.m_pErrorInfo ? error.m_pErrorInfo->m_lErrorCode : -1);
            failures.insert(error.m_pErrorInfo ? error.m_pErrorInfo->m_strDescription : "no error details");
        }
    }
    // Both threads loop until this is set, so it must come before the joins. No ASSERT may stand
    // between their start and the joins: it would leave the test with joinable threads, and their
    // destructors end the process.
    done = true;
    swapper.join();
    freer.join();

    EXPECT_EQ(codes.count(3343), 0U) << "an open waited for the FIFO's writer";
    for (const std::string& failure : failures) {
        EXPECT_TRUE(failure == "The database engine cannot open the file '" + linked + "' (it is not a file)." ||
                    failure == "Could not find file '" + linked + "'.")
            << failure;
    }
}

TEST_F(DatabaseOpen, AFailedDataSourceConnectionNeverShowsTheConnectText) {
    CDaoDatabase database;
    const CDaoException error = dao_test::ExceptionOf(
        [&] { database.Open("", false, false, "ODBC;DSN=NoSuchTrelvoSource;UID=admin;PWD=secret;"); });
    ASSERT_TRUE(error.m_pErrorInfo);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3151);
    EXPECT_EQ(error.m_pErrorInfo->m_strDescription, "ODBC--connection to 'NoSuchTrelvoSource' failed.");
    for (int i = 0; i < error.GetErrorCount(); ++i) {
        // A copy is taken for each entry because GetErrorInfo changes which entry m_pErrorInfo
        // shows, and error is const.
        CDaoException listed = error;
        listed.GetErrorInfo(i);
        EXPECT_EQ(listed.m_pErrorInfo->m_strDescription.find("secret"), std::string::npos);
    }
    EXPECT_FALSE(database.IsOpen());
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open("", false, false, "odbc;DSN=x;"); }), 3151);
    // A connect text naming another kind of source gets 3170, which says nothing about whether
    // x.dbf exists.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open("x.dbf", false, false, "dBASE IV;"); }), 3170);
}

// The source is chosen by the connect text up to its first ';' as a whole: a Jet file for none or an
// empty one, an ODBC data source for "ODBC;" in any case; a text that only starts like one is neither.
TEST_F(DatabaseOpen, TheConnectTextsKindChoosesTheSource) {
    // Every case gets the same good file, so a code other than 0 comes from the connect text and
    // not from the path.
    const std::string path = Write(test_support::TrelvoDatabaseBuilder().WithSystemTable());
    const struct {
        const char* connect;
        int code;  // 0: the file opens
    } cases[] = {
        {"", 0},
        {";", 0},
        {";PWD=;", 0},
        {"Odbc;DSN=NoSuchTrelvoSource;", 3151},
        {"ODBC", 3170},
        {"ODBC DSN=x", 3170},
        {" ODBC;DSN=x;", 3170},
        {"ODBCX;DSN=x;", 3170},
        {"Excel 8.0;DATABASE=x", 3170},
    };
    // The semicolon belongs to the marker: "ODBC" alone gives 3170, while "Odbc;" goes to the data
    // source and fails there with 3151. A leading space is not trimmed. ";PWD=;" has nothing
    // before its first semicolon and so opens the file.
    for (const auto& entry : cases) {
        CDaoDatabase database;
        EXPECT_EQ(dao_test::ErrorCodeOf([&] { database.Open(path, false, false, entry.connect); }), entry.code)
            << '"' << entry.connect << '"';
    }
}

TEST_F(DatabaseOpen, AnUnknownCodePageStopsTheEngine) {
    const std::string path = Write(test_support::TrelvoDatabaseBuilder().WithSystemTable());
    CDaoDatabase database(dao_test::WorkspaceWithCodePage("NO-SUCH-CODE-PAGE"));
    const CDaoException error = dao_test::ExceptionOf([&] { database.Open(path, false, false, ""); });
    EXPECT_EQ(error.m_nAfxDaoError, AFX_DAO_ERROR_ENGINE_INITIALIZATION);
    // This failure comes with an m_nAfxDaoError and no error details, the reverse of a missing
    // file. Code that catches a CDaoException must therefore test m_pErrorInfo before using it.
    EXPECT_FALSE(error.m_pErrorInfo);
    EXPECT_FALSE(error.FrameworkDescription().empty());
    EXPECT_FALSE(database.IsOpen());
}

TEST_F(DatabaseOpen, DatabasesOpenSideBySideAndReopen) {
    const std::string first =
        Write(test_support::TrelvoDatabaseBuilder().AddAlias(std::string("a"), std::string("A.EXE")), "first.mdb");
    const std::string second = Write(test_support::TrelvoDatabaseBuilder(vexlor::mkmdb::JetVersion::Jet3)
                                         .AddAlias(std::string("b"), std::string("B.EXE")),
                                     "second.mdb");
    CDaoDatabase one;
    CDaoDatabase two;
    CDaoDatabase again;
    one.Open(first, true, true, "");
    two.Open(second, false, false, "");
    // The first file is already open through one, with both flags set, and must still open a
    // second time.
    again.Open(first, false, false, ";PWD=");
    const std::vector<std::string> module{"MODULE"};
    EXPECT_EQ(dao_test::ReadRows(one, "ZV_MAP_ATTACH_ALIAS", module)[0][0], "A.EXE");
    EXPECT_EQ(dao_test::ReadRows(two, "ZV_MAP_ATTACH_ALIAS", module)[0][0], "B.EXE");
    EXPECT_EQ(dao_test::ReadRows(again, "ZV_MAP_ATTACH_ALIAS", module)[0][0], "A.EXE");
    // Open is called on an object that is still open, without Close, and must switch it to the new
    // file.
    one.Open(second, false, false, "");
    EXPECT_EQ(dao_test::ReadRows(one, "ZV_MAP_ATTACH_ALIAS", module)[0][0], "B.EXE");
    one.Close();
    // The second Close finds nothing open and must do no harm.
    one.Close();
    EXPECT_FALSE(one.IsOpen());
}

TEST_F(DatabaseOpen, TheFileIsNeverWritten) {
    const std::string path = Write(test_support::TrelvoDatabaseBuilder().AddScriptWithSource("a", "b"));
    struct stat before {};
    stat(path.c_str(), &before);
    std::ifstream original(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    {
        // The database lives in a block of its own, so anything written while closing it would
        // also show in the comparison below.
        CDaoDatabase database;
        database.Open(path, false, false, "");
        dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"});
    }
    std::ifstream after(path, std::ios::binary);
    // EXPECT_TRUE on the comparison keeps a failure from printing two whole binary files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()) == bytes);
}

}  // namespace
