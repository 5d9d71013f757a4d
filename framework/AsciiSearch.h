#pragma once
// Substring search for markup: exact, or ignoring the letter case of ASCII
// letters without copying or case-mapping the text searched (markup names
// are ASCII). Both test sixteen starts at a time on the needle's first two
// bytes and its last two and compare the rest only where these match, which
// is much quicker than a general search on texts full of short tags.
#include <cstddef>
#include <string_view>

namespace framework {

// The first occurrence of `upperNeedle` (already in upper case) in `text` at
// or after `from`, ASCII letters compared without regard to case; npos when
// absent or when the needle is empty.
std::size_t FindNoCase(std::string_view text, std::string_view upperNeedle, std::size_t from = 0);

// The first occurrence of `needle` that lies wholly inside text[from, to),
// as an index of `text`; npos when absent, when the needle is empty or when
// the range does not fit the text.
std::size_t FindExact(std::string_view text, std::string_view needle, std::size_t from,
                      std::size_t to);

// Where the field `name` (a tag's name) stands in text[from, to), tags
// lying wholly inside: the first "<name>" spelt exactly (in `opening`) and
// the first "</name>" spelt exactly (in `closing`); when the stretch holds
// no "<name>" so spelt, the first "<name>" and the first "</name>" in any
// letter case of ASCII letters. A field spelt exactly wins over another
// spelling, wherever it stands. npos for what is absent (`closing` is npos
// when `opening` is).
void FindField(std::string_view text, std::string_view name, std::size_t from, std::size_t to,
               std::size_t& opening, std::size_t& closing);

}  // namespace framework
