#pragma once
// The printed forms of Brazilian document numbers: CPF, CNPJ, postal code
// (CEP) and telephone number. They never validate and never raise: they keep
// the digits of the text, fill or cut them to the form's length and insert
// the separators. Every printout formats the parties' numbers through them.
#include <string>
#include <string_view>

namespace framework {

// 999.999.999-99: the digits left-filled with "0" to 11 (a longer text keeps
// its first eleven).
std::string FormatCpf(std::string_view text);
// 99.999.999/9999-99: the digits left-filled with "0" to 14; an
// alphanumeric CNPJ (twelve letters or digits, two check digits) keeps its
// letters, in upper case: 12.ABC.345/01DE-35.
std::string FormatCnpj(std::string_view text);
// The characters of a CNPJ: an alphanumeric CNPJ (twelve letters or digits,
// two check digits) as its 14 characters with its letters in upper case,
// any other text as its digits.
std::string CnpjCharacters(std::string_view text);
// A CPF or CNPJ as the XML writers write it, in its element and in the access
// key alike: the characters of CnpjCharacters, 1 to 10 digits left-filled
// with "0" to a CPF of 11, none or 12 to 13 digits left-filled to a CNPJ of
// 14; 11 digits, 14 characters and more than 14 digits as they are.
std::string PaddedCnpjOrCpf(std::string_view text);
// "" without digits; exactly 14 digits (or an alphanumeric CNPJ) the CNPJ
// form, up to 11 digits the CPF form, any other count its digits whole.
std::string FormatCnpjOrCpf(std::string_view text);
// 99999-999. Fewer than 5 digits are left-filled to 5; exactly 5 digits are a
// code without its suffix and get "000" appended; any other count is
// left-filled (or cut) to 8.
std::string FormatCep(std::string_view text);
std::string FormatCepFromInteger(long long value);
// The telephone number with its area code, country code or toll-free form:
// "3333-4444", "(51)3333-4444", "(51)93333-4444", "+55(51)3333-4444",
// "0800-123-4567". An area code is put in front of a number of up to 9
// digits. "" for a number without digits.
std::string FormatPhoneNumber(std::string_view number, std::string_view areaCode);
// The trimmed text laid into the mask from the right: each "*" takes the
// next character from the right ("0" when there is none), every other mask
// character is copied; surplus leading characters are dropped.
std::string ApplyDigitMask(std::string_view digits, std::string_view mask);

}  // namespace framework
