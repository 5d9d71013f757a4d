#pragma once
// Text operations on Windows-1252 strings with the classic 1-based positions
// that the document code is written in. Out-of-range arguments clamp; none of
// these throws.
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// Up to `count` characters from 1-based position `index` (clamped to the text).
std::string Copy(std::string_view s, int index, int count);
// 1-based position of the first `sub` in `s` at or after `offset`; 0 when absent
// or when `sub` is empty.
int Pos(std::string_view sub, std::string_view s, int offset = 1);
// Removes up to `count` characters from 1-based position `index`.
void Delete(std::string& s, int index, int count);

// Remove every character up to and including the blank (codes 0..32).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string_view TrimView(std::string_view s);

// ASCII-only case mapping.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Windows-1252 case mapping: also à..þ <-> À..Þ (but not ÷ ×), š œ ž ÿ <-> Š Œ Ž Ÿ.
// The length never changes (ß and µ stay as they are).
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
// Comparison without regard to letter case: ASCII only / Windows-1252 letters too.
bool SameText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// Two ASCII characters that differ whatever their letter case (the quick
// answer of AnsiSameText for them); false for any other pair.
constexpr bool AsciiDifferNoCase(char a, char b) {
    const auto x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
    return x != y && (x | y) < 0x80 &&
           ((x ^ y) != 0x20 || static_cast<unsigned char>((x | 0x20) - 'a') > 'z' - 'a');
}
// <0, 0, >0 by Windows-1252 case-folded byte order.
int AnsiCompareText(std::string_view a, std::string_view b);

// Every occurrence of `from` replaced by `to`, in one pass (exact comparison).
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);

std::string IntToStr(std::int64_t value);
std::string StringOfChar(char c, int count);

}  // namespace rtl
