#pragma once

#include <string>
#include <string_view>

// UTF-8 as drivers without wide-text support deliver it, turned into UTF-16; a byte that starts no
// valid sequence becomes U+FFFD. Internal to the odbc layer.
std::u16string Utf16FromUtf8(std::string_view text);
