/*
 * Implements TXmlValue's conversions and the reader of dates in text. The value is a std::variant
 * whose index is cast straight to TType, and each accessor switches on that type. A conversion
 * that cannot be made goes through CastError, which raises EVariantTypeCastError naming both
 * types. AsInteger and AsInt64 share TryAsInt64, which rounds floats and date-times through
 * RoundToInt64. AsDateTime hands text to TextToDateTime, which splits the locale's short date and
 * puts its parts in order with DateOrder.
 */
#include "framework/xml/XmlValue.h"

#include <cmath>
#include <limits>

#include "framework/TextConcat.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

// The type names as the cast error message shows them; "Unknown" only for a value outside the
// enum.
const char* TypeName(TXmlValue::TType type) {
    switch (type) {
        case TXmlValue::TType::vtText: return "String";
        case TXmlValue::TType::vtInteger: return "Int64";
        case TXmlValue::TType::vtFloat: return "Double";
        case TXmlValue::TType::vtDateTime: return "Date";
    }
    return "Unknown";
}

[[noreturn]] void CastError(TXmlValue::TType from, const char* to) {
    throw rtl::EVariantTypeCastError(
        Concat({"Não foi possível converter variante do tipo (", TypeName(from), ") para o tipo (", to, ")"}));
}

// Round to the nearest whole number, ties to even; false when not finite or
// outside the 64-bit range.
bool RoundToInt64(double value, std::int64_t& result) {
    if (!std::isfinite(value)) return false;
    const double r = std::nearbyint(value);
    // 9.2233720368547758e18 is 2^63, so a rounded value at or above it, or below -2^63, cannot be
    // held by int64 and is refused instead of cast.
    if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18) return false;
    result = static_cast<std::int64_t>(r);
    return true;
}

bool AllDigits(std::string_view s) {
    // An empty part is not digits, so a date with two separators in a row fails.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Day, month and year order of the short date format: 0 = d, 1 = m, 2 = y.
void DateOrder(const std::string& format, int order[3]) {
    // Only the first D, M and Y count, in the order they appear: "yyyy-mm-dd" upper-cased has Y at
    // 0, M at 5 and D at 8, giving order {2, 1, 0}.
    const std::string upper = rtl::UpperCase(format);
    const size_t d = upper.find('D'), m = upper.find('M'), y = upper.find('Y');
    int slot = 0;
    for (size_t pos = 0; pos < upper.size() && slot < 3; ++pos) {
        if (pos == d) order[slot++] = 0;
        else if (pos == m) order[slot++] = 1;
        else if (pos == y) order[slot++] = 2;
    }
    if (slot < 3) {  // a format without all three parts: day, month, year
        order[0] = 0;
        order[1] = 1;
        order[2] = 2;
    }
}

}  // namespace

TXmlValue TXmlValue::FromDateTime(rtl::TDateTime value) { return TXmlValue(DateTimeBox{value}); }

// The enum's order must stay that of the variant's alternatives (text, int64, double,
// DateTimeBox), or every accessor reads the wrong type.
TXmlValue::TType TXmlValue::Type() const { return static_cast<TType>(value_.index()); }

std::string TXmlValue::AsString() const {
    switch (Type()) {
        case TType::vtText: return std::get<std::string>(value_);
        case TType::vtInteger: return rtl::IntToStr(std::get<std::int64_t>(value_));
        case TType::vtFloat: return rtl::FloatToStr(std::get<double>(value_));
        case TType::vtDateTime: return rtl::FormatDateTime("c", std::get<DateTimeBox>(value_).value);
    }
    return {};
}

bool TXmlValue::TryAsInt64(std::int64_t& result) const {
    switch (Type()) {
        // The text is trimmed, then converted strictly, so " 42 " gives 42 but "4.2" fails.
        case TType::vtText: return rtl::TryStrToInt64(rtl::TrimView(std::get<std::string>(value_)), result);
        case TType::vtInteger: result = std::get<std::int64_t>(value_); return true;
        case TType::vtFloat:
        // Rounding is to nearest with ties to even under the default rounding mode: 2.5 gives 2
        // and 3.5 gives 4.
        case TType::vtDateTime: return RoundToInt64(AsFloat(), result);
    }
    return false;
}

std::int64_t TXmlValue::AsInt64() const {
    std::int64_t result = 0;
    if (!TryAsInt64(result)) CastError(Type(), "Int64");
    return result;
}

int TXmlValue::AsInteger() const {
    std::int64_t v = 0;
    // The 32-bit check comes after rounding, so 2147483647.4 gives 2147483647 while 2147483648
    // raises.
    if (!TryAsInt64(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        CastError(Type(), "Integer");
    return static_cast<int>(v);
}

double TXmlValue::AsFloat() const {
    switch (Type()) {
        case TType::vtText: {
            double v = 0;
            if (!rtl::TryStrToFloat(std::get<std::string>(value_), v)) CastError(Type(), "Double");
            return v;
        }
        case TType::vtInteger: return static_cast<double>(std::get<std::int64_t>(value_));
        case TType::vtFloat: return std::get<double>(value_);
        case TType::vtDateTime: return std::get<DateTimeBox>(value_).value;
    }
    return 0;
}

rtl::TDateTime TXmlValue::AsDateTime() const {
    // Only text needs parsing; any other type's number already is the day count.
    if (Type() == TType::vtText) return TextToDateTime(std::get<std::string>(value_));
    return AsFloat();
}

rtl::TDateTime TextToDateTime(std::string_view text) {
    const std::string_view t = rtl::TrimView(text);
    const auto fail = [&]() -> rtl::TDateTime {
        throw rtl::EConvertError(Concat({"'", text, "' não é uma data e hora válida"}));
    };
    if (t.empty()) return fail();
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    // A text without the date separator is read as a time alone.
    if (t.find(fs.DateSeparator) == std::string_view::npos) {
        try {
            return rtl::StrToTime(t);
        } catch (const rtl::EConvertError&) {
            return fail();
        }
    }
    // The first blank splits date from time; the time part is trimmed, so extra blanks between
    // them are allowed.
    const size_t blank = t.find(' ');
    const std::string_view datePart = t.substr(0, blank);
    const std::string_view timePart =
        blank == std::string_view::npos ? std::string_view() : rtl::TrimView(t.substr(blank));

    std::string_view parts[3];
    std::string_view rest = datePart;
    // The first two parts end at a separator and the third takes the rest, so a third separator
    // leaves a non-digit in it and fails; each part holds 1 to 4 digits.
    for (int i = 0; i < 3; ++i) {
        const size_t sep = i < 2 ? rest.find(fs.DateSeparator) : std::string_view::npos;
        if (i < 2 && sep == std::string_view::npos) return fail();
        parts[i] = rest.substr(0, sep);
        if (!AllDigits(parts[i]) || parts[i].size() > 4) return fail();
        if (i < 2) rest = rest.substr(sep + 1);
    }
    int order[3];
    DateOrder(fs.ShortDateFormat, order);
    int dmy[3] = {0, 0, 0};
    // Part i goes to the slot its format letter names: with order {2, 1, 0}, the first part
    // becomes the year.
    for (int i = 0; i < 3; ++i) dmy[order[i]] = rtl::StrToInt(parts[i]);

    rtl::TDateTime result = 0;
    // TryEncodeDate takes year, month and day and refuses a date that does not exist, such as
    // month 13.
    if (!rtl::TryEncodeDate(dmy[2], dmy[1], dmy[0], result)) return fail();
    if (!timePart.empty()) {
        try {
            // A time that cannot be read fails the whole text, so the message quotes all of it.
            result = rtl::DateWithTime(result, rtl::StrToTime(timePart));
        } catch (const rtl::EConvertError&) {
            return fail();
        }
    }
    return result;
}

}  // namespace framework
