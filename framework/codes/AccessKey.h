#pragma once
// The 44-digit access key of NF-e, NFC-e and CT-e documents: building it (the
// current layouts and the first NF-e layout), its modulo-11 check digit, the
// numeric code, and the test that a key is well formed.
//
// Current layouts, after the prefix "NFe" (a CT-e replaces it by "CTe"):
//   cUF(2) YYMM(4) CNPJ(14) model(2) series(3) number(9) tpEmis(1) code(8) DV(1)
// First NF-e layout: the same without tpEmis and with a nine-digit code.
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace framework {

// The decimal text of the number with zeros in front, cut to its rightmost
// `width` characters (123 with width 2 gives "23").
std::string ZeroPadNumber(std::int64_t number, int width);

// Exactly four digits whose last two (the month) lie between 01 and 12.
bool IsValidYearMonth(std::string_view text);

// Special values of the numeric-code argument of the key builders.
inline constexpr int kNumericCodeRandom = 0;    // drawn at random (never 0)
inline constexpr int kNumericCodeDerived = -1;  // DeriveNumericCode of the number
inline constexpr int kNumericCodeZero = -2;     // eight zeros (current layouts only)

// Builds "NFe" + 44 digits into `key`. Returns false, with `key` cleared, when
// the key cannot be built: a field (cUF, model, series, number, emission type
// or numeric code) that is negative or has more digits than its place.
bool BuildAccessKey(std::string& key, int cUF, int numericCode, int model, int series,
                    int number, int emissionType, rtl::TDateTime emissionDate,
                    std::string_view issuerCnpj);
// The key of the first NF-e layout (versions below 2.00); -2 has no special
// meaning there, so it fails like any other negative code; a nine-digit code
// fits.
bool BuildLegacyAccessKey(std::string& key, int cUF, int numericCode, int model, int series,
                          int number, rtl::TDateTime emissionDate,
                          std::string_view issuerCnpj);

// Whether every character of the text is one a key holds: a digit, or a
// capital letter of an alphanumeric CNPJ.
bool HoldsOnlyKeyCharacters(std::string_view text);

// Modulo-11 check digit of the first 43 digits of the text (non-digits are
// skipped). The result is true only when the text holds exactly 43 digits;
// with fewer the digit is 0, with more it is the digit of the first 43.
bool ComputeAccessKeyCheckDigit(int& digit, std::string_view text);

// The numeric code derived from a document number (used with code -1).
// Raises rtl::EConvertError for a negative number.
int DeriveNumericCode(int number);

// The numeric code held in a built key: digits 36-43 for layout 2 and later,
// digits 35-43 before. Raises rtl::EConvertError when the key lacks them.
int NumericCodeFromKey(std::string_view key, double layoutVersion);
// The last character of a built key; rtl::EConvertError when it is not a digit
// or the text is empty.
int CheckDigitFromKey(std::string_view key);

// True for 44 digits (other characters ignored) with a correct check digit, a
// valid state code, a valid year-month and a valid CNPJ in positions 7-20.
bool IsValidAccessKey(std::string_view key);
// The model (digits 21-22) of a key that IsValidAccessKey accepts, else "".
std::string ModelFromAccessKey(std::string_view key);
// The first two characters as a number; 0 when they are not one.
int UfCodeFromAccessKey(std::string_view key);

}  // namespace framework
