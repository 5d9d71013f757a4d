#pragma once
// What a reader says of a field whose value it cannot convert: the value as
// the document holds it, what it is not, and the field, as in
// "'ontem' não é uma data e hora válida no campo dhEmi". Every conversion
// of a field's value that fails says it through this one table of the
// readers' conversions, each with its words.
#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

// The conversions the readers make of a field's text that can refuse it.
enum class TConversion : std::uint8_t {
    cvInteger,   // a whole number
    cvDecimal,   // a decimal number held to four places (amounts, quantities, rates)
    cvDate,      // a date
    cvTime,      // a time of day
    cvDateTime,  // a date and time
    cvCode,      // a code of a code table
};

// "'value' não é <what the conversion reads> no campo field".
std::string UnreadableMessage(TConversion conversion, std::string_view value, std::string_view field);

// rtl::EConvertError with UnreadableMessage.
[[noreturn]] void RaiseUnreadable(TConversion conversion, std::string_view value, std::string_view field);

}  // namespace framework
