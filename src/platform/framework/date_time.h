#pragma once

#include <ctime>
#include <string>

namespace vexlor::framework {

// A local date and time, formatted the way the user's locale writes a date followed by a time.
class COleDateTime {
public:
    static COleDateTime GetCurrentTime();
    explicit COleDateTime(std::time_t when) : m_time(when) {}
    std::string Format() const;
    // The local date and time in ISO 8601 with the offset from UTC, for example 2026-12-21T01:30:00+01:00.
    std::string FormatIso8601() const;

private:
    std::time_t m_time;
};

}  // namespace vexlor::framework
