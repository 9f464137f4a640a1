// The engine's text rules: the code page, '?' for characters it lacks, names compared without regard
// to case, values in Jet's sort order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dao/dao_querydef.h"
#include "platform/dao/text/code_page.h"
#include "platform/dao/text/text_order.h"
#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

using vexlor::dao::CodePage;

std::shared_ptr<const CodePage> Windows1252() {
    return CodePage::Named("WINDOWS-1252");
}

TEST(CodePageTables, MapUnicodeToTheCodePageOrQuestionMarks) {
    const auto codePage = Windows1252();
    ASSERT_TRUE(codePage);
    EXPECT_EQ(codePage->FromUnicode(u'A'), 'A');
    EXPECT_EQ(codePage->FromUnicode(u'\u00E9'), '\xE9');
    EXPECT_EQ(codePage->FromUnicode(u'\u20AC'), '\x80');
    EXPECT_EQ(codePage->FromUnicode(u'\u041C'), '?');
    EXPECT_EQ(CodePage::Named("WINDOWS-1251")->FromUnicode(u'\u041C'), '\xCC');
    EXPECT_FALSE(CodePage::Named("NO-SUCH-CODE-PAGE"));
}

TEST(CodePageTables, FoldLettersToUpperCaseWithinTheCodePage) {
    const auto codePage = Windows1252();
    struct Fold {
        unsigned char byte;
        unsigned char folded;
    };
    for (const Fold fold : {Fold{'a', 'A'}, Fold{'Z', 'Z'}, Fold{'1', '1'}, Fold{0xE9, 0xC9}, Fold{0xFF, 0x9F},
                            Fold{0x9A, 0x8A}, Fold{0xDF, 0xDF}, Fold{0xB5, 0xB5}, Fold{0xF7, 0xF7}}) {
        EXPECT_EQ(codePage->Fold(fold.byte), fold.folded) << int{fold.byte};
    }
    EXPECT_EQ(CodePage::Named("WINDOWS-1251")->Fold(0xEC), 0xCC);
}

TEST(CodePageTables, TranslateOtherWindowsCodePages) {
    const auto codePage = Windows1252();  // owns the tables it hands out
    const auto& fromCyrillic = codePage->FromWindowsCodePage(1251);
    EXPECT_EQ(fromCyrillic['A'], 'A');
    EXPECT_EQ(fromCyrillic[0xCC], '?');
    EXPECT_EQ(codePage->FromWindowsCodePage(1252)[0xE9], '\xE9');
    EXPECT_EQ(codePage->FromWindowsCodePage(0)[0xE9], '\xE9');  // unknown: taken as 1252
}

TEST(NameRules, ComparesWithoutRegardToCase) {
    const auto windows1252 = Windows1252();
    const CodePage& codePage = *windows1252;
    EXPECT_TRUE(vexlor::dao::TextEquals("main window", "Main Window", codePage));
    EXPECT_TRUE(vexlor::dao::TextEquals("\xE9t\xE9", "\xC9T\xC9", codePage));
    EXPECT_FALSE(vexlor::dao::TextEquals("e", "\xE9", codePage));
    EXPECT_FALSE(vexlor::dao::TextEquals("Main Window", "Main Window ", codePage));
    EXPECT_EQ(vexlor::dao::FoldedText("Main \xE9", codePage), "MAIN \xC9");
}

std::vector<std::string> BarSeparated(std::string_view names) {
    std::vector<std::string> list;
    for (std::size_t start = 0; start <= names.size();) {
        const std::size_t end = std::min(names.find('|', start), names.size());
        list.emplace_back(names.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

// Names of every kind in Windows-1252, and where Jet puts them: the keys Access writes into its
// indexes (their bytes are checked against Access's own in real_index_keys_test.cpp), ties by bytes.
const std::vector<std::string> kMixedNames = BarSeparated(
    "Pre-Check|Pre_Check|PreCheck|precheck|R\xE9sum\xE9|Resume|resume|\xC4rger|\xE4rger|Arger|Fu\xDF|Fuss|FUSS|"
    "{Setup}|Setup|__init|init|D'Arcy|Darcy|DArcy|10|9|007|2nd|#1|!Bang| space|~tilde|\xC6ther|Aether|Zo\xEB|Zoe|"
    "\xD8re|Ore|\x8Cuvre|Oeuvre|\xC7"
    "a|Ca|na\xEFve|naive|\xD1u|Nu|Ab|a|A|Zulu|zebra|\x80uro|-dash|'quote");

struct OrderCase {
    const char* label;
    vexlor::dao::JetSortOrder order;
    std::vector<std::string> expected;
};

void PrintTo(const OrderCase& orderCase, std::ostream* out) {
    *out << orderCase.label;
}

class SortOrders : public testing::TestWithParam<OrderCase> {
protected:
    vexlor::dao::TextOrder Order() const { return vexlor::dao::TextOrder(Windows1252(), GetParam().order); }
};

// Symbols before digits, digits before letters, accented letters beside their base letters, ligatures
// as their letters, case only in ties. Jet4 counts hyphens and apostrophes after the letters only;
// Jet3 sorts them as symbols, and "\x80" (the euro sign) and "\xD8" (Ø) where Access 97 puts them.
TEST_P(SortOrders, NamesComeInJetsOrder) {
    const vexlor::dao::TextOrder order = Order();
    std::vector<std::string> names = kMixedNames;
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& left, const std::string& right) { return order.Compare(left, right) < 0; });
    EXPECT_EQ(names, GetParam().expected);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        EXPECT_EQ(order.Compare(names[i + 1], names[i]), 1) << names[i + 1] << " / " << names[i];
    }
}

// Texts whose keys are the same are equal (and hash alike): case does not count, a ligature is its
// letters; accents, blanks and hyphens count.
TEST_P(SortOrders, EqualTextsHaveTheSameKey) {
    const vexlor::dao::TextOrder order = Order();
    struct Pair {
        const char* left;
        const char* right;
        bool equal;
    };
    for (const Pair pair :
         {Pair{"main window", "Main Window", true}, Pair{"\xE9t\xE9", "\xC9T\xC9", true}, Pair{"Fu\xDF", "FUSS", true},
          Pair{"\xC6ther", "aether", true}, Pair{"\x9C", "OE", true}, Pair{"e", "\xE9", false},
          Pair{"Main Window", "Main Window ", false}, Pair{"PreCheck", "Pre-Check", false},
          Pair{"Darcy", "D'Arcy", false}, Pair{"\xC4rger", "Arger", false}, Pair{"", " ", false}}) {
        EXPECT_EQ(order.Equal(pair.left, pair.right), pair.equal) << pair.left << " / " << pair.right;
        EXPECT_EQ(order.Equal(pair.right, pair.left), pair.equal) << pair.right << " / " << pair.left;
        if (pair.equal) {
            EXPECT_EQ(order.Hash(pair.left), order.Hash(pair.right)) << pair.left;
            EXPECT_NE(order.Compare(pair.left, pair.right), 0) << "ties are ordered by bytes: " << pair.left;
        }
    }
}

// Whatever matched before still matches: two characters that fold to the same upper-case byte of
// the code page have the same key, at the start, inside and at the end of a name.
TEST_P(SortOrders, TextsThatFoldAlikeAreEqual) {
    const vexlor::dao::TextOrder order = Order();
    const auto codePage = Windows1252();
    for (int left = 1; left < 256; ++left) {
        for (int right = left + 1; right < 256; ++right) {
            if (codePage->Fold(static_cast<unsigned char>(left)) != codePage->Fold(static_cast<unsigned char>(right))) {
                continue;
            }
            for (const auto& [prefix, suffix] : {std::pair("", ""), std::pair("a", "b"), std::pair("Ab", "")}) {
                const std::string one = prefix + std::string(1, static_cast<char>(left)) + suffix;
                const std::string other = prefix + std::string(1, static_cast<char>(right)) + suffix;
                EXPECT_TRUE(order.Equal(one, other)) << left << " / " << right;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    General, SortOrders,
    testing::Values(
        OrderCase{"Jet4", vexlor::dao::JetSortOrder::Jet4General,
                  BarSeparated(" space|!Bang|#1|__init|{Setup}|~tilde|\x80uro|007|10|2nd|9|A|a|Ab|Aether|\xC6ther|"
                               "Arger|\xC4rger|\xE4rger|Ca|\xC7"
                               "a|DArcy|Darcy|D'Arcy|-dash|FUSS|Fuss|Fu\xDF|init|"
                               "naive|na\xEFve|Nu|\xD1u|Oeuvre|\x8Cuvre|Ore|\xD8re|Pre_Check|PreCheck|precheck|"
                               "Pre-Check|'quote|Resume|resume|R\xE9sum\xE9|Setup|zebra|Zoe|Zo\xEB|Zulu")},
        OrderCase{"Jet3", vexlor::dao::JetSortOrder::Jet3General,
                  BarSeparated("\x80uro| space|!Bang|#1|'quote|-dash|__init|{Setup}|~tilde|007|10|2nd|9|A|a|Ab|"
                               "Aether|\xC6ther|Arger|\xC4rger|\xE4rger|Ca|\xC7"
                               "a|D'Arcy|DArcy|Darcy|FUSS|Fuss|"
                               "Fu\xDF|init|naive|na\xEFve|Nu|\xD1u|Oeuvre|\x8Cuvre|Ore|Pre-Check|Pre_Check|"
                               "PreCheck|precheck|Resume|resume|R\xE9sum\xE9|Setup|zebra|Zoe|Zo\xEB|Zulu|\xD8re")}),
    [](const testing::TestParamInfo<OrderCase>& orderCase) { return std::string(orderCase.param.label); });

// The bytes of a few keys: "row0" as Access 97 wrote it into testIndexCodesV1997.mdb, the others worked
// out by hand from the weight tables (accent codes after the letters, Jet4's hyphen after those).
TEST(SortKeys, AreTheBytesAccessWritesIntoItsIndexes) {
    const auto codePage = Windows1252();
    struct KeyCase {
        vexlor::dao::JetSortOrder order;
        const char* text;
        std::vector<unsigned char> key;
    };
    for (const KeyCase& keyCase : std::vector<KeyCase>{
             {vexlor::dao::JetSortOrder::Jet3General, "row0", {0x75, 0x72, 0x7B, 0x56, 0x00}},
             {vexlor::dao::JetSortOrder::Jet3General,
              "R\xE9sum\xE9",
              {0x75, 0x66, 0x76, 0x78, 0x6F, 0x66, 0x04, 0x22, 0x40}},
             {vexlor::dao::JetSortOrder::Jet3General,
              "Pre-Check",
              {0x73, 0x75, 0x66, 0x1E, 0x62, 0x69, 0x66, 0x62, 0x6C, 0x00}},
             {vexlor::dao::JetSortOrder::Jet4General,
              "R\xE9sum\xE9",
              {0x69, 0x51, 0x6B, 0x6F, 0x60, 0x51, 0x01, 0x02, 0x0E, 0x02, 0x02, 0x02, 0x0E, 0x00}},
             {vexlor::dao::JetSortOrder::Jet4General,
              "Pre-Check",
              {0x66, 0x69, 0x51, 0x4D, 0x57, 0x51, 0x4D, 0x5C, 0x01, 0x01, 0x01, 0x01, 0x80, 0x13, 0x06, 0x82, 0x00}},
             {vexlor::dao::JetSortOrder::Jet4General, "Fu\xDF", {0x53, 0x6F, 0x6B, 0x6B, 0x01, 0x00}}}) {
        const vexlor::dao::SortKeys keys(keyCase.order, *codePage);
        std::string key;
        keys.AppendKey(keyCase.text, key);
        EXPECT_EQ(std::vector<unsigned char>(key.begin(), key.end()), keyCase.key) << keyCase.text;
    }
}

class CodePageSetting : public dao_test::FormatTest {};

// The writer stores texts given in Windows-1252; other code pages show what they lack as '?'. The
// databases are open side by side, each on a workspace of its own code page.
TEST_P(CodePageSetting, TextsArriveInTheConfiguredCodePage) {
    auto builder = Builder();
    builder.AddScriptWithSource("caf\xE9 \x80", "na\xEFve \x80 \xFF")
        .AddAlias(std::string("\xC9T\xC9"), std::string("x"));
    const std::string path = Write(builder);
    struct Expectation {
        const char* codePage;
        const char* name;
        const char* source;
    };
    const std::vector<Expectation> expectations{Expectation{"WINDOWS-1252", "caf\xE9 \x80", "na\xEFve \x80 \xFF"},
                                                Expectation{"ISO-8859-1", "caf\xE9 ?", "na\xEFve ? \xFF"},
                                                Expectation{"ISO-8859-15", "caf\xE9 \xA4", "na\xEFve \xA4 \xFF"},
                                                Expectation{"WINDOWS-1251", "caf? \x88", "na?ve \x88 ?"}};
    std::vector<std::unique_ptr<CDaoDatabase>> databases;
    for (const Expectation& expected : expectations) {
        databases.push_back(std::make_unique<CDaoDatabase>(dao_test::WorkspaceWithCodePage(expected.codePage)));
        databases.back()->Open(path, false, false, "");
    }
    for (std::size_t i = 0; i < expectations.size(); ++i) {
        EXPECT_EQ(dao_test::ReadRows(*databases[i], dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"}),
                  (std::vector<std::vector<std::string>>{{expectations[i].name, expectations[i].source}}))
            << expectations[i].codePage;
    }
}

TEST_P(CodePageSetting, ParametersAreValuesNotSql) {
    auto builder = Builder();
    builder.AddAlias(std::string("it's [x] \"y\" ;"), std::string("QUOTED.EXE"))
        .AddAlias(std::string("\xE9t\xE9"), std::string("ACCENT.EXE"));
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoQueryDef query(&database);
    query.Create("", dao_test::kAliasQuery);
    for (const auto& [parameter, module] : std::vector<std::pair<std::string, std::string>>{
             {"IT'S [X] \"Y\" ;", "QUOTED.EXE"}, {"\xC9T\xC9", "ACCENT.EXE"}, {"' OR ''='", "<none>"}}) {
        query.SetParamValue("PARAM0", COleVariant(parameter, VT_BSTRT));
        CDaoRecordset aliases(&database);
        aliases.Open(&query, dbOpenSnapshot, dbReadOnly);
        EXPECT_EQ(aliases.IsEOF() ? "<none>" : dao_test::FieldText(aliases, "MODULE"), module) << parameter;
    }
}

DAO_INSTANTIATE_FOR_FORMATS(CodePageSetting);

}  // namespace
