#pragma once
// Helpers that the document kinds share: the printed form of an access key,
// the plausibility checks of foreign-trade numbers, and the signature tests
// of an XML text. None keeps state.
#include <string>
#include <string_view>

namespace framework {

// The digits of the key in groups of four separated by one blank (a 44-digit
// key gives 54 characters); a last group may be shorter.
std::string FormatAccessKey(std::string_view key);
// The characters of the key in groups of four separated by one blank, letters
// included (the key of an issuer with an alphanumeric CNPJ).
std::string FormatKeyInGroups(std::string_view key);
// The access key as a printout shows it: the document's Id without its
// three-letter prefix ("NFe", "CTe", any case), its letters and digits only,
// the letters in upper case.
std::string AccessKeyOfId(std::string_view id);

// Import declaration (DI) number without check digit: 12 digits, the first two
// within the current two-digit year plus or minus one. Non-digits are ignored.
bool IsValidImportNumberByYear(std::string_view text);
// Import declaration (DI) number with check digit: 11 or 12 digits, the first
// "2" or "4", the second and third within the current two-digit year plus or
// minus one, the last the modulo-11 digit (weights 2 to 9) of the others.
bool IsValidImportNumberWithCheckDigit(std::string_view text);
// Drawback act number: 9 digits (an 11-digit number is cut to its last nine),
// the first two within the current two-digit year plus or minus one, the ninth
// the modulo-11 digit (weights 2 to 9) of the first eight.
bool IsValidDrawbackNumber(std::string_view text);
// Export registration (RE) number: 12 digits, the first two within the current
// two-digit year plus or minus one, the last three between 001 and 999.
bool IsValidExportRegistryNumber(std::string_view text);
// RECOPI number: 20 digits whose 19th is the modulo-11 digit of the first 18
// with weights 1 to 18 and whose 20th is that of the first 19 with weights 1
// to 19.
bool IsValidRecopiNumber(std::string_view text);
// NVE codes are not checked: every code is accepted.
bool IsValidNveCode(std::string_view code);

// True when the text carries an XML signature ("<signature", any case).
bool IsSignedXml(std::string_view xml);
// The value of the first Id="..." attribute from the sixth character on; ""
// when there is none. Raises EOrqaDFeException when a quote is missing.
std::string ExtractUriFromId(std::string_view xml);

}  // namespace framework
