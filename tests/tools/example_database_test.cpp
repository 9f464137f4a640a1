// The example database the build writes from examples/, read back through mdbtools.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_runner.h"
#include "expected_output.h"
#include "line_comparison.h"
#include "tools/mkmdb/manifest.h"

namespace writer_test {
namespace {

const std::string kExampleDatabase = std::string(VEXLOR_BUILD_DIR) + "/examples/trelvo-example.mdb";
const std::string kExampleManifest = std::string(VEXLOR_SOURCE_DIR) + "/examples/trelvo-example.manifest";

// The manifest is the only source of the expected rows, so a change to the example's data needs no
// change here; a new, renamed or reordered table does.
TEST(ExampleDatabaseTest, HoldsTheTrelvoTablesOfItsManifest) {
    ASSERT_TRUE(std::filesystem::exists(kExampleDatabase)) << "built by the target trelvo_example_db";
    const vexlor::mkmdb::Database manifest = vexlor::mkmdb::ReadManifestFile(kExampleManifest);
    std::vector<std::string> names;
    for (const vexlor::mkmdb::Table& table : manifest.tables) {
        names.push_back(table.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"ZV_SCRIPT", "ZV_SCRIPT_SOURCE", "ZV_MAP_ATTACH_ALIAS", "ZV_DTLSYSTEM"}));
    for (const vexlor::mkmdb::Table& table : manifest.tables) {
        SCOPED_TRACE(table.name);
        // The octal codes 037 and 036 are kFieldSeparator (0x1F) and kRowSeparator (0x1E), so line
        // breaks inside a script's source do not split a row. MDBICONV asks for Windows-1252
        // output, the encoding in which the manifest's texts are held.
        const CommandResult exported =
            RunCommand("MDBICONV=WINDOWS-1252 mdb-export -H -Q -d \"$(printf '\\037')\" -R \"$(printf '\\036')\" " +
                       ShellQuoted(kExampleDatabase) + " " + ShellQuoted(table.name));
        EXPECT_EQ(exported.errors, "");
        EXPECT_TRUE(SameLines(SplitAt(exported.output, kRowSeparator), ExpectedExportRows(table)));
    }
}

}  // namespace
}  // namespace writer_test
