#pragma once
// Substring search that ignores the letter case of ASCII letters, without
// copying or case-mapping the text searched (markup names are ASCII).
#include <cstddef>
#include <string_view>

namespace framework {

// The first occurrence of `upperNeedle` (already in upper case) in `text` at
// or after `from`, ASCII letters compared without regard to case; npos when
// absent or when the needle is empty.
std::size_t FindNoCase(std::string_view text, std::string_view upperNeedle, std::size_t from = 0);

}  // namespace framework
