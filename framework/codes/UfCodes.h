#pragma once
// The Brazilian states (UF): IBGE numeric codes and two-letter abbreviations.
#include <string>
#include <string_view>

namespace framework {

// "SP" for 35; 90 and 91 give "DF"; "" for a code that is not a state.
std::string UfCodeToAbbreviation(int code);
// 35 for "SP"; 0 for "EX" (abroad) and for anything that is not an
// abbreviation. Exact and case-sensitive: "sp" gives 0.
int UfAbbreviationToCode(std::string_view abbreviation);
// One of the 27 state codes, 90 or 91.
bool IsValidUfCode(int code);
// One of the 27 abbreviations or "EX".
bool IsValidUfAbbreviation(std::string_view abbreviation);

}  // namespace framework
