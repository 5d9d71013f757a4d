#pragma once
// Code 128 encoding. A digits-only text uses subset C (two digits per
// symbol), an odd digit count ending with a switch to subset B for the last
// digit; a text with letters or other visible ASCII characters uses subset B
// for them and subset C for runs of four digits or more.
#include <string_view>
#include <vector>

namespace report {

// Symbol values: start C, data, (code B and the last digit), check, stop.
// Raises EReportError for a character outside visible ASCII (32 to 126).
std::vector<int> Code128Values(std::string_view text);

// Bar and space widths in modules, bar first, from the symbol values;
// empty for an empty text.
std::vector<int> EncodeCode128(std::string_view digits);

// Widths of one symbol (6 elements, the stop symbol 7).
const char* Code128Pattern(int value);

}  // namespace report
