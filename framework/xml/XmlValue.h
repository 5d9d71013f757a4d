#pragma once
// TXmlValue: one field value as the XML writer takes it and the XML reader
// gives it back: a text, a whole number, a floating-point number or a
// date-time. The As... accessors convert between them the way a variant does;
// a conversion that cannot be made raises EVariantTypeCastError.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace framework {

class TXmlValue {
public:
    enum class TType { vtText, vtInteger, vtFloat, vtDateTime };

    TXmlValue() : value_(std::string()) {}
    TXmlValue(std::string text) : value_(std::move(text)) {}
    TXmlValue(std::string_view text) : value_(std::string(text)) {}
    TXmlValue(const char* text) : value_(std::string(text ? text : "")) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TXmlValue(T number) : value_(static_cast<std::int64_t>(number)) {}
    template <std::floating_point T>
    TXmlValue(T number) : value_(static_cast<double>(number)) {}
    TXmlValue(rtl::Currency amount) : value_(amount.ToDouble()) {}

    // A date-time value (rtl::TDateTime is a double, so it needs its own door).
    static TXmlValue FromDateTime(rtl::TDateTime value);

    TType Type() const;
    bool IsText() const { return Type() == TType::vtText; }

    // The text; a whole number as its decimal text, a floating-point number
    // as its general number text, a date-time as date and time text.
    std::string AsString() const;
    // The whole number; a floating-point number or date-time rounded (ties to
    // even); a text converted strictly (EVariantTypeCastError when it is empty
    // or not a whole number, or when the value does not fit 32 bits).
    int AsInteger() const;
    std::int64_t AsInt64() const;
    // The number; a text converted with the locale's decimal separator.
    double AsFloat() const;
    // The date-time; a number taken as a day count, a text read as a date
    // and/or time in the locale's short layouts.
    rtl::TDateTime AsDateTime() const;

    bool operator==(const TXmlValue& other) const = default;

private:
    struct DateTimeBox {
        double value;
        bool operator==(const DateTimeBox&) const = default;
    };
    explicit TXmlValue(DateTimeBox box) : value_(box) {}
    bool TryAsInt64(std::int64_t& result) const;

    std::variant<std::string, std::int64_t, double, DateTimeBox> value_;
};

// A text as a date-time: the locale's short date (day, month and year in the
// order of its short date format, with its date separator), optionally
// followed by a blank and a time, or a time alone. Raises EConvertError.
rtl::TDateTime TextToDateTime(std::string_view text);

}  // namespace framework
