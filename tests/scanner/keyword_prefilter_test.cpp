/*
 * Checks the main promise of a KeywordPrefilter: a keyword that equals an added name, ignoring the
 * case of a-z letters, is never turned away. A pass proves nothing, so a full comparison such as
 * EqualsUpperCased is still needed afterwards. Fixed names, near misses and random words are
 * tried.
 */
#include "scanner/keyword_prefilter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scanner/script_characters.h"

using namespace vexlor::scanner;

namespace {

// A keyword as a script may spell the name: each a-z or A-Z letter in either case.
std::string SpelledInMixedCase(const std::string& upperName, std::mt19937& random) {
    std::string keyword = upperName;
    for (char& ch : keyword) {
        // Only A-Z may be switched, because upper-casing the result has to give the name back;
        // digits, underscores and bytes such as \xC4 stay.
        if (ch >= 'A' && ch <= 'Z' && random() % 2 == 0) {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return keyword;
}

TEST(KeywordPrefilterTest, LetsThroughEveryKeywordThatEqualsAName) {
    const std::vector<std::string> names = {
        "ATTACH",   "COMBOBOX",           "COMBOTEXT",          "LISTBOX",           "X", "_KEY2", "9LIVES",
        "\xC4PFEL", std::string(31, 'L'), std::string(32, 'M'), std::string(70, 'N')};
    KeywordPrefilter prefilter;
    for (const std::string& name : names) {
        prefilter.Add(name);
    }
    std::mt19937 random(20240611);
    for (const std::string& name : names) {
        for (int spelling = 0; spelling < 8; ++spelling) {
            const std::string keyword = SpelledInMixedCase(name, random);
            SCOPED_TRACE(keyword);
            EXPECT_TRUE(prefilter.MayEqualAName(keyword));
        }
    }
}

TEST(KeywordPrefilterTest, TurnsAwayKeywordsOfAnotherLengthOrFirstLetter) {
    KeywordPrefilter prefilter;
    prefilter.Add("ATTACH");
    prefilter.Add("COMBOBOX");
    // Window and Button have the six characters of ATTACH but another first letter; Attach2 and
    // Attac have its first letter but another length.
    for (const std::string keyword : {"Window", "Button", "Attach2", "Attac", "ComboBox2", "Listbox", "EndIf"}) {
        SCOPED_TRACE(keyword);
        EXPECT_FALSE(prefilter.MayEqualAName(keyword));
    }
    EXPECT_FALSE(KeywordPrefilter().MayEqualAName("Attach")) << "no names";
}

TEST(KeywordPrefilterTest, NeverTurnsAwayAMatchAmongRandomNamesAndKeywords) {
    std::mt19937 random(20240611);
    const std::string characters = "AaBbZz_09\xE9\xC9";
    auto randomWord = [&](std::size_t maxLength) {
        std::string word(1 + random() % maxLength, ' ');
        for (char& ch : word) {
            ch = characters[random() % characters.size()];
        }
        return word;
    };
    for (int round = 0; round < 500; ++round) {
        KeywordPrefilter prefilter;
        std::vector<std::string> names;
        for (std::size_t i = random() % 4; i > 0; --i) {
            std::string name = randomWord(40);
            for (char& ch : name) {
                // Names must be upper case for EqualsUpperCased, which raises only the keyword;
                // the byte \xE9 stays distinct from \xC9.
                ch = ToScriptUpper(ch);
            }
            names.push_back(name);
            prefilter.Add(name);
        }
        for (int probe = 0; probe < 20; ++probe) {
            // Random words seldom equal a name, so even probes respell one where names exist, to
            // make sure that matches occur.
            const std::string keyword = probe % 2 == 0 && !names.empty()
                                            ? SpelledInMixedCase(names[random() % names.size()], random)
                                            : randomWord(40);
            bool equalsAName = false;
            for (const std::string& name : names) {
                equalsAName = equalsAName || EqualsUpperCased(keyword, name);
            }
            // Keywords that equal no name are not checked, since the filter may let them through.
            if (equalsAName) {
                EXPECT_TRUE(prefilter.MayEqualAName(keyword)) << "round " << round << ", keyword " << keyword;
            }
        }
    }
}

}  // namespace
