#pragma once
// The state registration (inscrição estadual, IE) of every state: its length,
// the character each position may hold and its check digits, described as
// data (StateRegistration.cpp) and applied by one procedure.
#include <string>
#include <string_view>

#include "framework/codes/CheckDigits.h"

namespace framework {

// Checks the normalised registration `text` against the layout of `uf`.
// "ISENTO" passes for any state. `text` receives the registration as it was
// checked (with the left-fills of BA, MT and of options.AdjustLength). The
// result's message is "" when valid; ComputedDigits holds the last check
// digit computed.
TDocumentCheckResult CheckStateRegistration(std::string& text, std::string_view uf,
                                            TDocumentCheckOptions options = {});

}  // namespace framework
