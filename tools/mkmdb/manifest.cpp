/*
 * Reads a line-based manifest into a Database description. ParseStream splits each line into
 * tokens, ParseLine looks up the handler for the first token, and the handlers add to one shared
 * Database that Finish hands over at the end. Column and row lines apply to the table added last,
 * so the order of lines matters. Included manifests run through the same parser and therefore
 * continue the same Database. Handlers report errors as std::invalid_argument, which ParseStream
 * turns into a ManifestError with the line number.
 */
#include "tools/mkmdb/manifest.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "tools/mkmdb/manifest_tokens.h"

namespace vexlor::mkmdb {

namespace {

// Changes ASCII letters only, independent of the locale, so other bytes of a Windows-1252 text
// stay as they are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Binary mode keeps line ends and other bytes unchanged, as the content becomes a column value.
// Failure throws std::invalid_argument, so that the message gains the number of the line naming
// the file.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::invalid_argument("cannot read " + path.string());
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Included manifests may include others, but not endlessly.
constexpr int kMaxIncludeDepth = 16;

class ManifestParser {
public:
    // Reads every line of a manifest; label names it in error messages (empty for the outermost one).
    void ParseStream(std::istream& manifest, const std::filesystem::path& baseDirectory, const std::string& label) {
        // Relative paths are resolved against the manifest being read, so the outer directory is
        // saved here and put back after the last line. An exception skips that, but it also ends
        // the whole parse.
        const std::filesystem::path outerBase = std::exchange(baseDirectory_, baseDirectory);
        std::string line;
        // Blank lines are counted too, so the number matches what an editor shows.
        for (int number = 1; std::getline(manifest, line); ++number) {
            try {
                const auto tokens = TokenizeManifestLine(line);
                if (!tokens.empty()) {
                    ParseLine(tokens);
                }
            } catch (const std::invalid_argument& error) {
                throw ManifestError((label.empty() ? "" : label + ", ") + "line " + std::to_string(number) + ": " +
                                    error.what());
            }
        }
        baseDirectory_ = outerBase;
    }

    // Moves the result out, so call it once, after parsing.
    Database Finish() { return std::move(database_); }

private:
    void ParseLine(const std::vector<ManifestToken>& tokens) {
        // Keys must be lower case, because the directive is lowered before the lookup.
        static const std::map<std::string, void (ManifestParser::*)(const std::vector<ManifestToken>&)> kDirectives{
            {"format", &ManifestParser::Format},
            {"compress", &ManifestParser::Compress},
            {"table", &ManifestParser::StartTable},
            {"column", &ManifestParser::AddColumn},
            {"row", &ManifestParser::AddRow},
            {"link-access", &ManifestParser::AccessLinkLine},
            {"link-odbc", &ManifestParser::OdbcLinkLine},
            {"include", &ManifestParser::Include}};
        if (tokens.front().kind != ManifestToken::Kind::Word) {
            throw std::invalid_argument("a line must start with a directive");
        }
        const auto directive = kDirectives.find(Lower(tokens.front().text));
        if (directive == kDirectives.end()) {
            throw std::invalid_argument("unknown directive '" + tokens.front().text + "'");
        }
        (this->*directive->second)(tokens);
    }

    // The directive itself is not counted. ParseStream passes on no empty token list, so the
    // subtraction cannot wrap around.
    static void ExpectArguments(const std::vector<ManifestToken>& tokens, std::size_t least, std::size_t most) {
        const std::size_t arguments = tokens.size() - 1;
        if (arguments < least || arguments > most) {
            throw std::invalid_argument(
                tokens.front().text + " takes " +
                (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
                " arguments");
        }
    }

    // A name or a text argument: a word or a quoted string.
    static std::string Text(const ManifestToken& token) {
        if (token.kind == ManifestToken::Kind::File) {
            throw std::invalid_argument("a file cannot stand here");
        }
        return token.text;
    }

    static std::string Keyword(const ManifestToken& token) {
        if (token.kind != ManifestToken::Kind::Word) {
            throw std::invalid_argument("a keyword is expected, not '" + token.text + "'");
        }
        return Lower(token.text);
    }

    // The whole text must be a decimal number that fits an int: "-7" passes, while "12x", "+5", an
    // empty text and 3000000000 are refused.
    static int Number(const std::string& text) {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) {
            throw std::invalid_argument("'" + text + "' is not a number");
        }
        return value;
    }

    // The reference points into the tables vector and is valid only until the next table line adds
    // an element, so handlers use it within one line and don't keep it.
    Table& CurrentTable() {
        if (database_.tables.empty()) {
            throw std::invalid_argument("column and row lines belong after a table line");
        }
        return database_.tables.back();
    }

    void Format(const std::vector<ManifestToken>& tokens) {
        ExpectArguments(tokens, 1, 1);
        const std::string format = Keyword(tokens[1]);
        if (format != "jet3" && format != "jet4") {
            throw std::invalid_argument("the format is jet3 or jet4");
        }
        // The version is only recorded here and read when the database is built, so the line may
        // stand anywhere and the last one wins.
        database_.version = format == "jet3" ? JetVersion::Jet3 : JetVersion::Jet4;
    }

    void Compress(const std::vector<ManifestToken>& tokens) {
        ExpectArguments(tokens, 1, 1);
        const std::string setting = Keyword(tokens[1]);
        if (setting != "on" && setting != "off") {
            throw std::invalid_argument("compress is on or off");
        }
        database_.compressText = setting == "on";
    }

    void StartTable(const std::vector<ManifestToken>& tokens) {
        ExpectArguments(tokens, 1, 1);
        database_.tables.push_back({Text(tokens[1]), {}, {}});
    }

    void AddColumn(const std::vector<ManifestToken>& tokens) {
        ExpectArguments(tokens, 2, 3);
        Table& table = CurrentTable();
        // Rows are checked against the column count at the time they are read. A column added
        // later would leave the earlier rows one value short, which EncodeRows rejects.
        if (!table.rows.empty()) {
            throw std::invalid_argument("all columns of a table come before its rows");
        }
        static const std::map<std::string, ColumnType> kTypes{{"text", ColumnType::Text},
                                                              {"memo", ColumnType::Memo},
                                                              {"long", ColumnType::Long},
                                                              {"integer", ColumnType::Integer}};
        const auto type = kTypes.find(Keyword(tokens[2]));
        if (type == kTypes.end()) {
            throw std::invalid_argument("a column type is text, memo, long or integer");
        }
        Column column{Text(tokens[1]), type->second};
        // Four tokens are the directive, name, type and length. Without a length the column keeps
        // the default of 255.
        if (tokens.size() == 4) {
            if (type->second != ColumnType::Text) {
                throw std::invalid_argument("only a text column takes a length");
            }
            column.textLength = Number(Text(tokens[3]));
        }
        table.columns.push_back(column);
    }

    // The kind of token decides the type of the value, not the column: a quoted "null" or "12" is
    // text, a bare null in any case is Null, and another bare word must be a number.
    Value ParseValue(const ManifestToken& token) const {
        switch (token.kind) {
        case ManifestToken::Kind::Quoted:
            return token.text;
        case ManifestToken::Kind::File:
            // An absolute path replaces the base directory; a relative one is taken from the
            // directory of the manifest that holds this line.
            return ReadWholeFile(baseDirectory_ / token.text);
        case ManifestToken::Kind::Word:
            break;
        }
        if (Lower(token.text) == "null") {
            return std::monostate{};
        }
        return static_cast<std::int32_t>(Number(token.text));
    }

    void AddRow(const std::vector<ManifestToken>& tokens) {
        Table& table = CurrentTable();
        // Both limits are the column count, so a Null has to be written out as null and cannot be
        // left off the end.
        ExpectArguments(tokens, table.columns.size(), table.columns.size());
        std::vector<Value> row;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            row.push_back(ParseValue(tokens[i]));
        }
        table.rows.push_back(std::move(row));
    }

    void AccessLinkLine(const std::vector<ManifestToken>& tokens) {
        ExpectArguments(tokens, 3, 3);
        // The database path goes into the catalog as written; unlike include and file values, it
        // is not resolved against the manifest's directory.
        database_.accessLinks.push_back({Text(tokens[1]), Text(tokens[2]), Text(tokens[3])});
    }

    void OdbcLinkLine(const std::vector<ManifestToken>& tokens) {
        ExpectArguments(tokens, 3, 3);
        database_.odbcLinks.push_back({Text(tokens[1]), Text(tokens[2]), Text(tokens[3])});
    }

    void Include(const std::vector<ManifestToken>& tokens) {
        ExpectArguments(tokens, 1, 1);
        // The outermost manifest has depth 0, so 16 levels of includes are accepted and the next
        // is refused. This also ends a manifest that includes itself.
        if (includeDepth_ == kMaxIncludeDepth) {
            throw std::invalid_argument("includes are nested too deeply");
        }
        const std::filesystem::path path = baseDirectory_ / Text(tokens[1]);
        std::ifstream included(path, std::ios::binary);
        if (!included) {
            throw std::invalid_argument("cannot read " + path.string());
        }
        ++includeDepth_;
        // The included lines act as if they stood here: a table started in them is still the
        // current one afterwards, so column or row lines after the include go to it.
        ParseStream(included, path.parent_path(), path.string());
        --includeDepth_;
    }

    std::filesystem::path baseDirectory_;
    int includeDepth_ = 0;
    Database database_;
};

}  // namespace

// A stream has no path of its own, so the caller supplies the directory for relative paths, and
// messages about its lines carry no file name.
Database ParseManifest(std::istream& manifest, const std::filesystem::path& baseDirectory) {
    ManifestParser parser;
    parser.ParseStream(manifest, baseDirectory, "");
    return parser.Finish();
}

// A missing file throws ManifestError directly, as there is no line to name yet. The path also
// serves as the label, so messages about this manifest's lines name it.
Database ReadManifestFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ManifestError("cannot read " + path.string());
    }
    ManifestParser parser;
    parser.ParseStream(in, path.parent_path(), path.string());
    return parser.Finish();
}

}  // namespace vexlor::mkmdb
