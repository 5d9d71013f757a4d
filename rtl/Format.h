#pragma once
// Numbers and date-times as text, through picture strings, with the
// separators and names of the process-wide format settings
// (rtl/FormatSettings.h). All texts are Windows-1252.
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace rtl {

// The general number text: up to 15 significant digits, no trailing zeros,
// the settings' decimal separator, no thousands separator. Values with more
// than 15 integer digits or below 0.0001 are written with an exponent
// ("1E20", "1,5E-5"); NaN and infinities give "NAN", "INF" and "-INF".
std::string FloatToStr(double value);

// The value formatted with a picture:
//   0       a digit, written even when it is a leading or trailing zero
//   #       a digit, left out when it is a leading or trailing zero
//   .       the place of the decimal separator (the first one counts)
//   ,       before the decimal point: group the integer digits by thousands
//   E+ E-   exponent form ("E+" always writes the sign, "E-" only a minus),
//           followed by "0"s giving the least number of exponent digits
//   "x" 'x' literal text; any other character is copied as it stands
//   ;       separates the sections for positive;negative;zero values
// The value is taken to 15 significant digits, then rounded half away from
// zero to the picture's decimals. A negative value formatted with the first
// section gets a leading "-"; a value that rounds to zero uses the zero
// section (the first when there is none) without a sign. An empty picture,
// or a value whose integer part has more than 18 digits (unless the picture
// has an exponent), gives FloatToStr.
std::string FormatFloat(std::string_view picture, double value);

// The date-time formatted with a picture; letters are case-insensitive:
//   c        short date, then a blank and the long time unless it is midnight
//   d dd     day of the month without / with a leading zero
//   ddd dddd short / long day name; ddddd short date; dddddd long date
//   m mm     month number without / with a leading zero (minutes right after h)
//   mmm mmmm short / long month name
//   yy yyyy  two-digit / four-digit year
//   h hh     hour (12-hour clock when an am/pm follows); n nn minutes;
//   s ss     seconds; z zzz milliseconds
//   t tt     short / long time
//   am/pm a/p the half of the day in the picture's letter case; ampm the
//           settings' AM/PM texts
//   / :      the settings' date / time separator
//   "x" 'x'  literal text; any other character is copied as it stands
// An empty picture means "c". A value that is not a date of the years 1 to
// 9999 raises EConvertError (see DecodeDate).
std::string FormatDateTime(std::string_view picture, TDateTime value);

}  // namespace rtl
