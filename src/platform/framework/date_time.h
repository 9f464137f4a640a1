#pragma once

#include <ctime>
#include <string>

// A local date and time, formatted the way the user's locale writes a date followed by a time.
class COleDateTime {
public:
    static COleDateTime GetCurrentTime();
    explicit COleDateTime(std::time_t when) : m_time(when) {}
    std::string Format() const;

private:
    std::time_t m_time;
};
