#pragma once
// The states' numeric codes and two-letter abbreviations, as the NF-e
// component uses them to pick the state's consultation addresses.
#include <string>

namespace framework {

// The abbreviation of the state whose numeric code is `code` ("SP" for 35);
// the empty text for a code that is not in the table.
std::string LookupUfAbbreviation(int code);

}  // namespace framework
