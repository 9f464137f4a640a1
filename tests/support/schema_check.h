#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/missing_part.h"

// The schemas the machine reports follow: ours, shipped in docs/, and the official SARIF 2.1.0 one.
inline const std::string kReportSchema = VEXLOR_SOURCE_DIR "/docs/report.schema.json";
inline const std::string kSarifSchema = VEXLOR_SHARED_DIR "/reference/sarif/sarif-schema-2.1.0.json";

// What the validator (tests/support/validate_json.py, python3-jsonschema) said of a document.
struct SchemaCheck {
    int status = -1;  // 0 valid, 1 invalid, 77 the validator is missing
    std::string output;
};

inline SchemaCheck CheckAgainstSchema(const std::string& schema, const std::string& document) {
    const std::string command =
        "python3 '" VEXLOR_SOURCE_DIR "/tests/support/validate_json.py' '" + schema + "' '" + document + "' 2>&1";
    SchemaCheck check;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return check;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        check.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    check.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return check;
}

// Checks the document against the schema with a real validator; a missing validator is a missing part.
#define EXPECT_MATCHES_SCHEMA(schema, document)                                                                   \
    do {                                                                                                          \
        const SchemaCheck schemaCheck = CheckAgainstSchema((schema), (document));                                 \
        VEXLOR_REQUIRE_PART(schemaCheck.status != 77, "python3-jsonschema is not installed");                     \
        EXPECT_EQ(schemaCheck.status, 0) << (document) << " against " << (schema) << ":\n" << schemaCheck.output; \
    } while (false)
