// What mkmdb writes, side by side with files that Access itself made (skipped when those are absent).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "command_runner.h"
#include "support/missing_part.h"
#include "support/temporary_directory.h"
#include "tools/mkmdb/jet_writer.h"
#include "tools/mkmdb/rc4.h"

namespace writer_test {
namespace {

struct RealFile {
    vexlor::mkmdb::JetVersion version;
    const char* name;
};

const RealFile kRealFiles[] = {{vexlor::mkmdb::JetVersion::Jet3, "testV1997.mdb"},
                               {vexlor::mkmdb::JetVersion::Jet4, "delColTestV2000.mdb"}};

std::string RealPath(const RealFile& file) {
    return std::string(VEXLOR_SHARED_DIR) + "/realdb/" + file.name;
}

// Writes a minimal database, one Long column with one row, in the given format. The file name is
// the same for each call, so a result has to be read before the next call with the same folder.
std::string WriteOwn(const test_support::TemporaryDirectory& folder, vexlor::mkmdb::JetVersion version) {
    vexlor::mkmdb::Database database;
    database.version = version;
    database.tables.push_back({"T", {{"A", vexlor::mkmdb::ColumnType::Long}}, {{1}}});
    const std::string path = folder.FilePath("own.mdb");
    vexlor::mkmdb::WriteDatabase(database, path);
    return path;
}

// The first 0x42 bytes of page 0 with the encrypted region decrypted: signature, version, code page, key.
std::vector<std::uint8_t> HeaderStart(const std::string& path, vexlor::mkmdb::JetVersion version) {
    std::ifstream in(path, std::ios::binary);
    // 256 bytes are enough: the longest encrypted region ends at 0x18 + 128 = 152.
    std::vector<std::uint8_t> page(256);
    in.read(reinterpret_cast<char*>(page.data()), static_cast<std::streamsize>(page.size()));
    const std::array<std::uint8_t, 4> key{0xC7, 0xDA, 0x39, 0x6B};
    // RC4 is its own inverse, so the function that encrypts also decrypts. The span has to begin
    // exactly at 0x18, where the key stream starts; beginning elsewhere would garble each byte.
    vexlor::mkmdb::ApplyRc4(key, std::span(page).subspan(0x18, version == vexlor::mkmdb::JetVersion::Jet3 ? 126 : 128));
    page.resize(0x42);
    return page;
}

class RealAccessFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The first file stands for the whole folder.
        VEXLOR_REQUIRE_PART(std::filesystem::exists(RealPath(kRealFiles[0])),
                            "no real Access files in " << VEXLOR_SHARED_DIR << "/realdb");
    }
    test_support::TemporaryDirectory folder_;
};

// Both headers go through the same decryption, so a mismatch points at a differing field. The
// comparison stops before the password bytes, as HeaderStart cuts the page at 0x42.
TEST_F(RealAccessFileTest, HeaderMatchesUpToThePassword) {
    for (const RealFile& real : kRealFiles) {
        SCOPED_TRACE(real.name);
        EXPECT_EQ(HeaderStart(WriteOwn(folder_, real.version), real.version),
                  HeaderStart(RealPath(real), real.version));
    }
}

// The same tool describes both files, so its output format does not matter; only a difference
// between the two system tables can make the texts unequal.
TEST_F(RealAccessFileTest, CatalogHasTheColumnsOfAccess) {
    for (const RealFile& real : kRealFiles) {
        SCOPED_TRACE(real.name);
        const auto own = RunCommand("mdb-schema -T MSysObjects " + ShellQuoted(WriteOwn(folder_, real.version)));
        const auto access = RunCommand("mdb-schema -T MSysObjects " + ShellQuoted(RealPath(real)));
        EXPECT_EQ(own.output, access.output);
    }
}

}  // namespace
}  // namespace writer_test
