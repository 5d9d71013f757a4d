#pragma once
// Conversions between text and numbers or times. The strict ones raise
// EConvertError (or EVariantTypeCastError) with a Portuguese message; the
// lenient ones take a default.
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace rtl {

// A whole number: optional leading blanks, sign, decimal digits (or "$"/"0x"
// hexadecimal), nothing after. Raise EConvertError otherwise or on overflow.
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);

// A decimal number with the settings' decimal separator (rtl/FormatSettings.h;
// no thousands separators), optional exponent, surrounding blanks allowed.
double StrToFloat(std::string_view s);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToFloat(std::string_view s, double& value);

// The variant-style text to 32-bit integer conversion: a whole number after
// trimming; raises EVariantTypeCastError for an empty or non-numeric text.
int VarToInt(std::string_view s);

// A time in the settings' layout ("hh:nn" or "hh:nn:ss" with their time
// separator, optional AM/PM); raises EConvertError.
TDateTime StrToTime(std::string_view s);

}  // namespace rtl
