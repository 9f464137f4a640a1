/*
 * Turns the raw bytes of one field into a cell according to its column type. Decode settles
 * Booleans and nulls, checks that the field is long enough for its type, and then picks a
 * conversion: small integers stay numbers, while money, dates, GUIDs and other numbers become
 * text. Memo and OLE fields become lazy values that carry only a locator, and their contents are
 * read later through one of the two long-value readers.
 */
#include "platform/dao/jet/jet_values.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vexlor::dao::jet {
namespace {

std::uint64_t ReadU64(std::span<const std::uint8_t> bytes) {
    return ReadU32(bytes, 0) | (std::uint64_t{ReadU32(bytes, 4)} << 32);
}

// As printf's %.*g in the "C" locale, whatever locale the desktop toolkit has set: always a decimal point.
std::string Printed(int significantDigits, double value) {
    std::array<char, 64> text{};
    char* const end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, significantDigits).ptr;
    return std::string(text.data(), end);
}

std::string MoneyText(std::span<const std::uint8_t> bytes) {
    const auto value = static_cast<std::int64_t>(ReadU64(bytes));
    // Negated as unsigned, because the magnitude of the lowest 64-bit value does not fit the
    // signed type.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::array<char, 32> fraction{};
    // The value counts ten-thousandths: -12345 gives "-1.2345". The padding keeps the zeros, so 50
    // gives "0.0050".
    std::snprintf(fraction.data(), fraction.size(), "%04u", static_cast<unsigned>(magnitude % 10000));
    return (value < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction.data();
}

// Days since 1899-12-30 with the time of day as the fraction (also for days before that date).
std::string DateTimeText(std::span<const std::uint8_t> bytes) {
    const double value = std::bit_cast<double>(ReadU64(bytes));
    // Infinities, NaN and very distant days are printed as plain numbers, which also keeps the
    // integer conversions below in range.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) {
        return Printed(15, value);
    }
    // Truncates toward zero and takes the fraction without its sign: -1.25 is day -1 and a quarter
    // of a day, so 1899-12-29 06:00:00.
    const double wholeDays = std::trunc(value);
    // Rounding can reach a full 86400, as for a fraction of 0.999999. The division by 86400 in the
    // next step carries that into the day, and the remainder below becomes 00:00:00.
    const auto seconds = static_cast<long long>(std::llround(std::fabs(value - wholeDays) * 86400.0));
    // The civil date of a day count from 1970-01-01 (H. Hinnant's algorithm).
    long long days = static_cast<long long>(wholeDays) - 25569 + seconds / 86400 + 719468;
    // The day count now starts at 0000-03-01, and an era is 400 years or 146097 days. Value 36526
    // gives 730425, so era 4 and day 146037 of it. The adjustment makes the division round down
    // for negative counts too.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Years start in March here, which puts the leap day last; index 0 is March and 10 is January.
    // In the example, year 399 of the era and day 306 give index 10 and day 1.
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // January and February belong to the next calendar year: 399 + 1600 + 1 makes the example
    // 2000-01-01.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    const long long time = seconds % 86400;
    std::array<char, 160> text{};
    std::snprintf(text.data(), text.size(), "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day, time / 3600,
                  time / 60 % 60, time % 60);
    return text.data();
}

std::string GuidText(std::span<const std::uint8_t> bytes) {
    std::array<char, 64> text{};
    // The first three groups are little-endian numbers, so the bytes 33 22 11 00 print as
    // 00112233; the last eight bytes print in stored order.
    std::snprintf(text.data(), text.size(), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", ReadU32(bytes, 0),
                  ReadU16(bytes, 4), ReadU16(bytes, 6), bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13],
                  bytes[14], bytes[15]);
    return text.data();
}

// A sign byte, then a 128-bit magnitude as four 32-bit words, the most significant first.
std::string NumericText(std::span<const std::uint8_t> bytes, int scale) {
    std::array<std::uint32_t, 4> words = {ReadU32(bytes, 1), ReadU32(bytes, 5), ReadU32(bytes, 9), ReadU32(bytes, 13)};
    std::string digits;
    // Each round divides the whole 128-bit number by ten and puts the remainder in front. It goes
    // on past zero until there are more digits than the scale, so 5 with scale 2 gives "005" and
    // then "0.05".
    while (words[0] != 0 || words[1] != 0 || words[2] != 0 || words[3] != 0 ||
           digits.size() <= static_cast<std::size_t>(scale)) {
        std::uint64_t remainder = 0;
        for (std::uint32_t& word : words) {
            const std::uint64_t current = (remainder << 32) | word;
            // The quotient fits 32 bits because the remainder carried in is below ten.
            word = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    }
    if (scale > 0) {
        digits.insert(digits.end() - scale, '.');
    }
    return (bytes[0] & 0x80 ? "-" : "") + digits;
}

std::size_t StoredSize(int jetType) {
    switch (jetType) {
    case kJetByte:
        return 1;
    case kJetInteger:
        return 2;
    case kJetLong:
    case kJetComplex:
    case kJetSingle:
        return 4;
    case kJetMoney:
    case kJetDouble:
    case kJetDateTime:
        return 8;
    case kJetGuid:
        return 16;
    case kJetNumeric:
        return 17;
    default:
        // Types without a fixed size have no minimum length, so they pass the length check in
        // Decode.
        return 0;
    }
}

}  // namespace

ColumnKind KindOfJetType(int jetType) {
    switch (jetType) {
    case kJetText:
        return ColumnKind::Text;
    case kJetMemo:
        return ColumnKind::Memo;
    case kJetLong:
    case kJetComplex:
        return ColumnKind::Long;
    case kJetInteger:
    case kJetByte:
    case kJetBoolean:
        return ColumnKind::Integer;
    default:
        return ColumnKind::Other;
    }
}

JetValueDecoder::JetValueDecoder(std::shared_ptr<const JetFile> file, std::shared_ptr<const JetTextDecoder> text,
                                 const std::string& table)
    : m_file(std::move(file)),
      m_text(std::move(text)),
      m_table(table),
      m_memos(std::make_shared<const JetLongValues>(m_file, m_text, table)),
      m_oleObjects(std::make_shared<const JetLongValues>(m_file, nullptr, table)) {
}

Cell JetValueDecoder::Decode(const MdbColumnDefinition& column, const FieldLocation& field,
                             std::span<const std::uint8_t> page, std::uint32_t pageNumber) const {
    // Must come before the null test: for a Boolean the null flag is the value itself, set for
    // false (0) and clear for true (-1).
    if (column.type == kJetBoolean) {
        return std::int16_t{field.isNull ? std::int16_t{0} : std::int16_t{-1}};
    }
    if (field.isNull) {
        return std::monostate{};
    }
    const auto bytes = page.subspan(field.start, field.length);
    // The fixed-size conversions below index their bytes without checks and rely on this test.
    // Longer fields are accepted and their extra bytes ignored.
    if (bytes.size() < StoredSize(column.type)) {
        throw m_file->Damaged("a value of table '" + m_table + "' on page " + std::to_string(pageNumber) +
                              " is shorter than its type");
    }
    switch (column.type) {
    case kJetText:
        return m_text->Decode(bytes);
    case kJetMemo:
        return LazyValue{m_memos, m_memos->Locator(page, pageNumber, field.start, field.length)};
    case kJetOle:
        return LazyValue{m_oleObjects, m_oleObjects->Locator(page, pageNumber, field.start, field.length)};
    case kJetByte:
        return std::int16_t{bytes[0]};
    case kJetInteger:
        return static_cast<std::int16_t>(ReadU16(bytes, 0));
    case kJetLong:
    case kJetComplex:
        return static_cast<std::int32_t>(ReadU32(bytes, 0));
    case kJetMoney:
        return MoneyText(bytes);
    case kJetSingle:
        // Seven digits hide what widening adds: a stored 0.1 would otherwise show as
        // 0.100000001490116.
        return Printed(7, static_cast<double>(std::bit_cast<float>(ReadU32(bytes, 0))));
    case kJetDouble:
        return Printed(15, std::bit_cast<double>(ReadU64(bytes)));
    case kJetDateTime:
        return DateTimeText(bytes);
    case kJetGuid:
        return GuidText(bytes);
    case kJetNumeric:
        // A scale outside 0 to 38 counts as 0, which bounds the zero padding and keeps the decimal
        // point inside the digits.
        return NumericText(bytes, column.scale < 0 || column.scale > 38 ? 0 : column.scale);
    default:
        return std::string(bytes.begin(), bytes.end());
    }
}

}  // namespace vexlor::dao::jet
