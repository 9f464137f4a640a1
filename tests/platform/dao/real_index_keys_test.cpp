// The order and the key bytes of the engine's texts against the text indexes that Access itself
// wrote into the real files of the shared folder (skipped when it is absent): testIndexCodesV1997.mdb
// holds names with every character of Windows-1252 (Jet3), testUnicodeCompV2003.mdb one with every
// character up to U+00FF and others in Cyrillic (Jet4).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "index_leaf_pages.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/engine/engine_database.h"
#include "platform/dao/jet/jet_file.h"
#include "platform/dao/text/sort_key.h"
#include "support/engine_test_support.h"
#include "support/missing_part.h"

using namespace vexlor::dao;

namespace {

namespace fs = std::filesystem;

fs::path RealFolder() {
    return fs::path(VEXLOR_SHARED_DIR) / "realdb";
}

// The texts of one column, Nulls left out.
std::vector<std::string> ColumnTexts(CDaoDatabase& database, const std::string& table, const std::string& column) {
    const auto source = database.Engine()->Tables().FindTable(table);
    std::size_t index = 0;
    while (source->Columns().at(index).name != column) {
        ++index;
    }
    const auto rows = source->Scan({index});
    std::vector<vexlor::dao::Cell> cells;
    std::vector<std::string> texts;
    while (rows->Next(cells)) {
        if (const auto* text = std::get_if<std::string>(&cells[0])) {
            texts.push_back(*text);
        }
    }
    return texts;
}

std::vector<std::string> Distinct(std::vector<std::string> keys) {
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

struct Comparison {
    std::size_t indexes = 0;
    std::size_t keysMatched = 0;
};

// For each text index of each table: the texts sorted by the engine, turned into the keys Access
// writes (trailing blanks dropped), give Access's keys in Access's order. A text the code page
// cannot hold arrives with '?' and its key is not Access's: only the keys both sides have are
// compared, and no more keys than such texts may be left over on either side.
Comparison CompareWithAccess(const std::string& file, const std::string& codePage) {
    CDaoDatabase database(dao_test::WorkspaceWithCodePage(codePage));
    const std::string path = (RealFolder() / file).string();
    database.Open(path, false, false, "");
    const auto& order = *database.Engine()->TextOrder();
    const vexlor::dao::SortKeys keys(order.Order(), order.Characters());
    const auto jetFile = vexlor::dao::jet::JetFile::Open(path);
    Comparison comparison;
    for (const auto& row :
         dao_test::ReadRows(database, "SELECT Id, Name FROM MSysObjects WHERE Type = 1", {"Id", "Name"})) {
        if (row[1].rfind("MSys", 0) == 0) {
            continue;
        }
        const auto definitionPage = static_cast<std::uint32_t>(std::stoul(row[0]) & 0xFFFFFF);
        for (const dao_test::TextIndexKeys& index : dao_test::ReadTextIndexes(*jetFile, definitionPage)) {
            std::vector<std::string> texts = ColumnTexts(database, row[1], index.column);
            std::stable_sort(texts.begin(), texts.end(), [&](const std::string& left, const std::string& right) {
                return order.Compare(left, right) < 0;
            });
            std::vector<std::string> ours;
            std::size_t unheld = 0;
            for (const std::string& text : texts) {
                std::string key;
                keys.AppendKey(text.substr(0, text.find_last_not_of(' ') + 1), key);
                ours.push_back(key);
                unheld += text.find('?') != std::string::npos ? 1 : 0;
            }
            const std::set<std::string> accessKeys(index.keys.begin(), index.keys.end());
            const std::set<std::string> ourKeys(ours.begin(), ours.end());
            const auto onlyShared = [](const std::vector<std::string>& all, const std::set<std::string>& other,
                                       std::size_t& unshared) {
                std::vector<std::string> shared;
                for (const std::string& key : all) {
                    (other.count(key) != 0 ? shared.push_back(key) : static_cast<void>(++unshared));
                }
                return Distinct(shared);
            };
            std::size_t accessUnmatched = 0;
            std::size_t oursUnmatched = 0;
            const std::vector<std::string> accessShared = onlyShared(index.keys, ourKeys, accessUnmatched);
            const std::string where = file + " " + row[1] + "." + index.column + " in " + codePage;
            EXPECT_EQ(onlyShared(ours, accessKeys, oursUnmatched), accessShared) << where;
            EXPECT_LE(accessUnmatched, unheld) << where;
            EXPECT_LE(oursUnmatched, unheld) << where;
            comparison.keysMatched += accessShared.size();
            ++comparison.indexes;
        }
    }
    return comparison;
}

class RealIndexKeys : public dao_test::EngineTest {
protected:
    void SetUp() override {
        VEXLOR_REQUIRE_PART(fs::is_directory(RealFolder()), "no real database files at " << RealFolder());
    }
};

TEST_F(RealIndexKeys, Jet3TextsSortAsAccess97WroteThem) {
    const Comparison comparison = CompareWithAccess("testIndexCodesV1997.mdb", "WINDOWS-1252");
    EXPECT_GE(comparison.indexes, 5u);
    EXPECT_GE(comparison.keysMatched, 512u);  // "AA" and "a" around each of the 256 characters, and more
}

TEST_F(RealIndexKeys, Jet4TextsSortAsAccess2000And2003WroteThem) {
    Comparison latin1;
    for (const char* file : {"testUnicodeCompV2003.mdb", "fixedTextTestV2000.mdb", "bigIndexTestV2000.mdb"}) {
        const Comparison comparison = CompareWithAccess(file, "ISO-8859-1");
        latin1.indexes += comparison.indexes;
        latin1.keysMatched += comparison.keysMatched;
    }
    EXPECT_GE(latin1.indexes, 4u);
    EXPECT_GE(latin1.keysMatched, 10u);
    EXPECT_GE(CompareWithAccess("testUnicodeCompV2003.mdb", "WINDOWS-1251").keysMatched, 2u);  // "Мир", ASCII
}

}  // namespace
