#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/command_line_info.h"

class FrontEnd;

// The command line "-a {MDB-file} -r {report-file} [-k {keyword}]...": any error shows the usage box
// of the front end and ends the program with exit code 1 (ProgramEnd).
class CScanCommandLineInfo : public CCommandLineInfo {
public:
    enum Pending : std::int32_t { None = 0, DatabasePath = 1, ReportPath = 2, Keyword = 3 };

    explicit CScanCommandLineInfo(FrontEnd& frontEnd) : m_frontEnd(frontEnd) {}
    ~CScanCommandLineInfo() override = default;

    void ParseParam(const std::string& param, bool isFlag, bool isLast) override;
    // A minus sign always starts an option; a slash does only where no value is expected, so that
    // absolute paths can follow -a and -r.
    bool IsFlagParameter(const std::string& rawParam) const override;

    std::string m_strDatabase;
    std::string m_strReport;
    std::string m_strKeywords;  // each keyword as a tab and the keyword in upper case
    std::int32_t m_nPending = None;

private:
    // Shows the usage box, then throws ProgramEnd with exit code 1.
    [[noreturn]] void ShowUsageAndEnd() const;
    void ParseOption(const std::string& option);
    // -a or -r: the value attached, else the next parameter; an attached value where one was given is an error.
    void ParsePathOption(Pending pending, bool valueAttached, const std::string& value, std::string& path);

    FrontEnd& m_frontEnd;
};

// The text of the usage box.
extern const char* const kUsageText;
