/*
 * Writes a moment held as a time_t as text in local time, either by the user's locale or in ISO
 * 8601 form with the offset from UTC. Both forms go through UniversalAndLocal, which turns the
 * seconds into ticks and those into UTC and local calendar fields. When that conversion fails,
 * both return an empty string.
 */
#include <cstdio>

#include "platform/framework/date_time.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::framework {

namespace {

// One of the user's default locale's formats of the moment, in ANSI.
template <typename FormatFunction>
std::string Formatted(FormatFunction format, const SYSTEMTIME& moment) {
    wchar_t text[128] = {};
    const int length = format(LOCALE_USER_DEFAULT, 0, &moment, nullptr, text, static_cast<int>(std::size(text)));
    // The length counts the closing zero, so 0 is a failure and 1 an empty text; both give an
    // empty string.
    return length > 1 ? AnsiFromWideLossy(std::wstring_view(text, static_cast<std::size_t>(length - 1))) : "";
}

// The moment in 100-nanosecond ticks since 1601, as FILETIME counts.
ULONGLONG TicksOf(std::time_t when) {
    // 11644473600 is the number of seconds from 1601 to 1970, so a time of 0 gives
    // 116444736000000000 ticks.
    return (static_cast<ULONGLONG>(when) + 11644473600ULL) * 10000000ULL;
}

bool UniversalAndLocal(std::time_t when, SYSTEMTIME& utc, SYSTEMTIME& local) {
    const ULONGLONG ticks = TicksOf(when);
    FILETIME universal{};
    universal.dwLowDateTime = static_cast<DWORD>(ticks);
    universal.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return FileTimeToSystemTime(&universal, &utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

}  // namespace

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(std::time(nullptr));
}

std::string COleDateTime::Format() const {
    // The moment in local time, then the user's default locale's short date and its time, as the
    // original formatted it with locale 0x0400.
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!UniversalAndLocal(m_time, utc, local)) {
        return {};
    }
    return Formatted(GetDateFormatW, local) + " " + Formatted(GetTimeFormatW, local);
}

std::string COleDateTime::FormatIso8601() const {
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!UniversalAndLocal(m_time, utc, local)) {
        return {};
    }
    FILETIME localTicks{};
    SystemTimeToFileTime(&local, &localTicks);
    const auto ticksOf = [](const FILETIME& time) {
        return static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    // The local fields were turned into ticks as if they were UTC, so their distance from the true
    // ticks is the offset. Two hours ahead of UTC gives 72000000000 / 600000000 = 120 minutes,
    // written +02:00.
    const LONGLONG offsetMinutes = (ticksOf(localTicks) - static_cast<LONGLONG>(TicksOf(m_time))) / 600000000LL;
    // The sign is written on its own, so hours and minutes are taken from the absolute value: -210
    // becomes -03:30.
    const LONGLONG absoluteMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64] = {};
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u%c%02lld:%02lld", local.wYear, local.wMonth,
                  local.wDay, local.wHour, local.wMinute, local.wSecond, offsetMinutes < 0 ? '-' : '+',
                  absoluteMinutes / 60, absoluteMinutes % 60);
    return text;
}

}  // namespace vexlor::framework
