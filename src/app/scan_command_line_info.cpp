#include "app/scan_command_line_info.h"

#include <cctype>

#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "platform/framework/text_format.h"

const char* const kUsageText =
    "The Vexlor utility program locates potential troublesome statements in your Trelvo scripts and lists them "
    "in a report file.\r\n\r\nSyntax:\r\n  Vexlor  -a {MDB-file}  -r {report-file}  [-k {keyword}]\r\nwhere:\r\n"
    "  {MDB-file} is the Trelvo database.\r\n  {report-file} is the output file for the list.\r\n"
    "  {keyword} is a specific Kelo script statement for which to search.";

void CScanCommandLineInfo::ShowUsageAndEnd() const {
    AfxMessageBox(m_frontEnd, kUsageText, MB_ICONINFORMATION | MB_OK);
    throw ProgramEnd(1);
}

bool CScanCommandLineInfo::IsFlagParameter(const std::string& rawParam) const {
    if (rawParam.empty()) {
        return false;
    }
    if (rawParam.front() == '-') {
        return true;
    }
    return rawParam.front() == '/' && m_nPending == None;
}

void CScanCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool isLast) {
    const std::int32_t pending = m_nPending;
    if (pending == None && !isFlag) {
        ShowUsageAndEnd();
    }
    if (pending != None && isFlag) {
        ShowUsageAndEnd();
    }
    switch (pending) {
    case DatabasePath:
        m_strDatabase = param;
        m_nPending = None;
        return;
    case ReportPath:
        m_strReport = param;
        m_nPending = None;
        return;
    case Keyword:
        if (param.empty()) {
            ShowUsageAndEnd();
        }
        m_strKeywords += '\t' + ToUpperAscii(param);
        m_nPending = None;
        return;
    default:
        break;
    }
    ParseOption(param);
    if (isLast && m_nPending != None) {
        ShowUsageAndEnd();
    }
}

void CScanCommandLineInfo::ParseOption(const std::string& option) {
    if (option.empty()) {
        ShowUsageAndEnd();
    }
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(option.front())));
    const bool valueAttached = option.size() > 1;
    const std::string value = valueAttached ? option.substr(1) : std::string();
    switch (letter) {
    case 'a':
        ParsePathOption(DatabasePath, valueAttached, value, m_strDatabase);
        break;
    case 'r':
        ParsePathOption(ReportPath, valueAttached, value, m_strReport);
        break;
    case 'k':
        if (!valueAttached) {
            m_nPending = Keyword;
        } else {
            m_strKeywords += '\t' + ToUpperAscii(value);
        }
        break;
    default:
        ShowUsageAndEnd();
    }
}

void CScanCommandLineInfo::ParsePathOption(Pending pending, bool valueAttached, const std::string& value,
                                           std::string& path) {
    if (!valueAttached) {
        m_nPending = pending;
    } else if (!path.empty()) {
        ShowUsageAndEnd();
    } else {
        path = value;
    }
}
