#include "framework/codes/UfTable.h"

#include "framework/codes/UfCodes.h"

namespace framework {

// The 27 states only: the further Federal District codes 90 and 91 have no
// consultation addresses of their own.
std::string LookupUfAbbreviation(int code) {
    return code == 90 || code == 91 ? std::string() : UfCodeToAbbreviation(code);
}

}  // namespace framework
