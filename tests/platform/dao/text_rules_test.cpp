// The engine's text rules: the code page, '?' for characters it lacks, case-insensitive comparison.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dao/dao_querydef.h"
#include "platform/dao/text/code_page.h"
#include "platform/dao/text/text_order.h"
#include "support/engine_test_support.h"

namespace {

using dao::CodePage;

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

TEST(TextOrder, ComparesWithoutRegardToCase) {
    const auto windows1252 = Windows1252();
    const CodePage& codePage = *windows1252;
    EXPECT_TRUE(dao::TextEquals("main window", "Main Window", codePage));
    EXPECT_TRUE(dao::TextEquals("\xE9t\xE9", "\xC9T\xC9", codePage));
    EXPECT_FALSE(dao::TextEquals("e", "\xE9", codePage));
    EXPECT_FALSE(dao::TextEquals("Main Window", "Main Window ", codePage));
    EXPECT_EQ(dao::FoldedText("Main \xE9", codePage), "MAIN \xC9");
}

TEST(TextOrder, OrdersByFoldedBytesThenByTheBytesThemselves) {
    const auto windows1252 = Windows1252();
    const CodePage& codePage = *windows1252;
    struct Pair {
        const char* left;
        const char* right;
        int order;
    };
    for (const Pair pair :
         {Pair{"a", "B", -1}, Pair{"A", "a", -1}, Pair{"abc", "ABC", 1}, Pair{"ab", "abc", -1}, Pair{"a-b", "aa", -1},
          Pair{"a_b", "ab", 1}, Pair{"Zebra", "\xE0", -1}, Pair{"same", "same", 0}, Pair{"", "a", -1}}) {
        EXPECT_EQ(dao::CompareText(pair.left, pair.right, codePage), pair.order) << pair.left << " / " << pair.right;
        EXPECT_EQ(dao::CompareText(pair.right, pair.left, codePage), -pair.order) << pair.right << " / " << pair.left;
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
