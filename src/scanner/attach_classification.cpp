#include "scanner/attach_classification.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vexlor::scanner {

namespace {

constexpr std::string_view kRawExplorerTargets[] = {"~IEXPLORE.EXE~", "~IE4.EXE~"};
constexpr std::string_view kExplorerModules[] = {"IEXPLORE.EXE", "IE4.EXE"};

// Reads the quoted target text that follows the keyword and an optional opening parenthesis.
// Returns nullopt when there is none on this line; the target does not include the quotes.
std::optional<std::string_view> ReadQuotedTarget(ScriptCursor& cursor) {
    cursor.SkipBlanks();
    if (cursor.IsAtEnd()) {
        return std::nullopt;
    }
    if (cursor.GetNextChar() == '(') {
        cursor.SkipBlanks();
    } else {
        cursor.PutBack();
    }
    // The opening quote stays consumed; when it is the text's last character there is no target.
    if (cursor.IsAtEnd() || cursor.GetNextChar() != '"' || cursor.IsAtEnd()) {
        return std::nullopt;
    }
    const std::string_view target = cursor.ReadUntil('"');
    // Not closed on its line: leave the line end, or the text's last character, to the caller.
    if (cursor.IsAtEnd() || cursor.GetNextChar() != '"') {
        cursor.PutBack();
        return std::nullopt;
    }
    return target;
}

bool NamesRawExplorer(std::string_view target) {
    for (const std::string_view name : kRawExplorerTargets) {
        if (target.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool IsExplorerModule(std::string_view module) {
    for (const std::string_view name : kExplorerModules) {
        if (module == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ClassifyAttach(ScriptCursor& cursor, AttachAliasLookup& aliasQuery, bool& mapped,
                    MappedAttachTarget* mappedTarget) {
    const std::optional<std::string_view> target = ReadQuotedTarget(cursor);
    if (!target || target->empty()) {
        return false;
    }
    if (target->front() == '~') {
        if (!NamesRawExplorer(*target)) {
            return false;
        }
        mapped = false;
        return true;
    }
    std::optional<std::string> module = aliasQuery.FindModule(std::string(*target));
    if (!module || !IsExplorerModule(*module)) {
        return false;
    }
    mapped = true;
    if (mappedTarget != nullptr) {
        mappedTarget->alias = *target;
        mappedTarget->module = std::move(*module);
    }
    return true;
}

}  // namespace vexlor::scanner
