#pragma once
// Code 128 encoding of digit strings: subset C (two digits per symbol); an
// odd digit count ends with a switch to subset B for the last digit.
#include <string_view>
#include <vector>

namespace report {

// Symbol values: start C, data, (code B and the last digit), check, stop.
// Raises EReportError for a text with anything but the digits 0-9.
std::vector<int> Code128Values(std::string_view digits);

// Bar and space widths in modules, bar first, from the symbol values;
// empty for an empty text.
std::vector<int> EncodeCode128(std::string_view digits);

// Widths of one symbol (6 elements, the stop symbol 7).
const char* Code128Pattern(int value);

}  // namespace report
