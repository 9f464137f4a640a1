#pragma once

#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/text_output.h"
#include "scanner/alias_lookup.h"
#include "scanner/scan_state.h"

// Collects the report in memory, exactly as written.
class StringReport : public TextOutput {
public:
    void WriteString(std::string_view text) override { m_strText += text; }
    const std::string& GetText() const { return m_strText; }

private:
    std::string m_strText;
};

// The alias table held in memory: attach name -> MODULE (nullopt stands for a Null MODULE).
// Records every name it is asked for.
class InMemoryAliasLookup : public AttachAliasLookup {
public:
    explicit InMemoryAliasLookup(std::map<std::string, std::optional<std::string>> rows) : m_rows(std::move(rows)) {}

    std::optional<std::string> FindModule(const std::string& attachName) override {
        m_queriedNames.push_back(attachName);
        const auto row = m_rows.find(attachName);
        return row == m_rows.end() ? std::nullopt : row->second;
    }
    const std::vector<std::string>& GetQueriedNames() const { return m_queriedNames; }

private:
    std::map<std::string, std::optional<std::string>> m_rows;
    std::vector<std::string> m_queriedNames;
};

// The failure of an alias lookup that cannot reach its table.
struct LookupFailure {};

// An alias table that fails on every lookup.
class FailingAliasLookup : public AttachAliasLookup {
public:
    std::optional<std::string> FindModule(const std::string&) override { throw LookupFailure{}; }
};

// The aliases the scanner tests rely on.
inline InMemoryAliasLookup MakeSampleAliasTable() {
    return InMemoryAliasLookup({
        {"Browser", "IEXPLORE.EXE"},
        {"Classic", "IE4.EXE"},
        {"Main~IEXPLORE.EXE~", "IEXPLORE.EXE"},
        {"Notepad", "NOTEPAD.EXE"},
        {"LowerCase", "iexplore.exe"},
        {"TrailingBlank", "IEXPLORE.EXE "},
        {"NullModule", std::nullopt},
    });
}

// Writes every "\n" of the text as the given line end.
inline std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string result;
    for (const char ch : text) {
        if (ch == '\n') {
            result += lineEnd;
        } else {
            result += ch;
        }
    }
    return result;
}

inline const std::vector<std::pair<std::string, std::string>>& LineEndForms() {
    static const std::vector<std::pair<std::string, std::string>> forms = {
        {"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}, {"LF CR", "\n\r"}};
    return forms;
}

// A text of up to eight runs of up to 39 characters, each run drawn from one of the character sets,
// so that runs longer than the searches' blocks occur.
inline std::string MakeRunText(std::mt19937& random, const std::vector<std::string>& characterSets) {
    std::string text;
    const std::size_t runs = random() % 9;
    for (std::size_t run = 0; run < runs; ++run) {
        const std::string& members = characterSets[random() % characterSets.size()];
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) {
            text += members[random() % members.size()];
        }
    }
    return text;
}
