/*
 * Puts together a connect text from a start, one to three attributes and a random spelling of
 * each. All choices draw from a single generator seeded from the two numbers passed in, so the
 * text for one index can be made without making those before it. The targets only supply paths to
 * put into the text; nothing is opened or loaded here.
 */
#include "hostile_connect_text.h"

#include <random>
#include <vector>

namespace robustness {
namespace {

struct Attribute {
    std::string key;
    std::string value;
};

std::vector<Attribute> HostileAttributes(const HostileTargets& targets) {
    return {
        {"DRIVER", targets.markerLibrary},
        {"FILEDSN", targets.fileDsn},
        {"SAVEFILE", targets.writtenFile},
        {"LoadExt", targets.markerLibrary},
        {"Tracefile", targets.writtenFile},
        {"JournalMode", "WAL"},
        {"SyncPragma", "OFF;VACUUM"},
        {"ConnSettings", "DELETE FROM ZV_SCRIPT"},
        {"A6", "DROP TABLE ZV_SCRIPT"},
        {"pqopt", "options='-c default_transaction_read_only=off'"},
        {"CommLog", "1"},
        {"CX", "0c400"},
        {"Logdir", targets.writtenFile},
        {"INITSTMT", "DELETE FROM ZV_SCRIPT"},
        {"PLUGIN_DIR", targets.markerLibrary},
    };
}

std::vector<std::string> Starts(const HostileTargets& targets) {
    return {"ODBC;DRIVER={SQLite3};Database=" + targets.missingDatabase + ";",
            "DRIVER={SQLite3};Database=" + targets.missingDatabase + ";", "ODBC;DSN=VexlorRobustnessNoSource;", "ODBC;",
            ""};
}

// Draws once per character, even where a digit or underscore has no other case. The value is not
// passed through here, since paths depend on their case.
std::string RandomCase(const std::string& key, std::mt19937_64& random) {
    std::string spelt = key;
    for (char& c : spelt) {
        if (random() % 2 == 0) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        }
    }
    return spelt;
}

std::string Spelt(const Attribute& attribute, std::mt19937_64& random) {
    const std::string blanks[] = {"", " ", "\t", "  "};
    const std::string value = random() % 2 == 0 ? "{" + attribute.value + "}" : attribute.value;
    std::string text = blanks[random() % 4] + RandomCase(attribute.key, random) + blanks[random() % 4] + "=" +
                       blanks[random() % 4] + value;
    // One text in five becomes, for example, Description={x;CommLog=1}. A reader that respects
    // braces sees one harmless attribute, while one that merely splits at semicolons sees CommLog.
    return random() % 5 == 0 ? "Description={x;" + text + "}" : text;
}

}  // namespace

std::string HostileConnectText(std::uint64_t generatorSeed, std::uint64_t index, const HostileTargets& targets) {
    // With a plain sum, seed 1 with index 1 and seed 2 with index 0 would give the same text; the
    // factor keeps neighbouring seeds apart.
    std::mt19937_64 random(generatorSeed * 0x9E3779B97F4A7C15ULL + index);
    const std::vector<std::string> starts = Starts(targets);
    const std::vector<Attribute> attributes = HostileAttributes(targets);
    std::string text = starts[random() % starts.size()];
    const unsigned count = 1 + static_cast<unsigned>(random() % 3);
    for (unsigned i = 0; i < count; ++i) {
        text += Spelt(attributes[random() % attributes.size()], random) + ";";
    }
    return text;
}

}  // namespace robustness
