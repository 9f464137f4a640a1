
#include "platform/framework/date_time.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/windows_api.h"

namespace {

// One of the user's default locale's formats of the moment, in ANSI.
template <typename FormatFunction>
std::string Formatted(FormatFunction format, const SYSTEMTIME& moment) {
    wchar_t text[128] = {};
    const int length = format(LOCALE_USER_DEFAULT, 0, &moment, nullptr, text, static_cast<int>(std::size(text)));
    return length > 1 ? AnsiFromWideLossy(std::wstring_view(text, static_cast<std::size_t>(length - 1))) : "";
}

}  // namespace

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(std::time(nullptr));
}

std::string COleDateTime::Format() const {
    // The moment in local time, then the user's default locale's short date and its time, as the
    // original formatted it with locale 0x0400.
    FILETIME universal{};
    const ULONGLONG ticks = (static_cast<ULONGLONG>(m_time) + 11644473600ULL) * 10000000ULL;
    universal.dwLowDateTime = static_cast<DWORD>(ticks);
    universal.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&universal, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return {};
    }
    return Formatted(GetDateFormatW, local) + " " + Formatted(GetTimeFormatW, local);
}
