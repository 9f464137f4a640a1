#include <locale.h>
#include <time.h>

#include <string>
#include <string_view>

#include "platform/framework/date_time.h"

namespace vexlor::framework {

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(std::time(nullptr));
}

std::string COleDateTime::Format() const {
    // The user's locale writes the date (%x) and the time (%X); "C" when the locale is unknown.
    locale_t userLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr)) {
        userLocale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }
    struct tm local {};
    localtime_r(&m_time, &local);
    char text[128] = {};
    const std::size_t length = strftime_l(text, sizeof text, "%x %X", &local, userLocale);
    freelocale(userLocale);
    return std::string(text, length);
}

std::string COleDateTime::FormatIso8601() const {
    struct tm local {};
    localtime_r(&m_time, &local);
    char text[64] = {};
    const std::size_t length = strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    // strftime writes the offset as +hhmm; ISO 8601's extended form wants +hh:mm.
    const std::string_view iso(text, length);
    if (iso.size() < 2) {
        return std::string(iso);
    }
    return std::string(iso.substr(0, iso.size() - 2)) + ":" + std::string(iso.substr(iso.size() - 2));
}

}  // namespace vexlor::framework
