#pragma once
// Windows-1252, the single-byte code page of all text in memory, and its
// conversions to and from Unicode and UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// The Unicode code point of a Windows-1252 byte. The five bytes that
// Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 control
// of the same value, as Windows does.
char32_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or `substitute` when the code page
// has no such character.
char UnicodeToCp1252(char32_t codePoint, char substitute = '?');

// A code point (up to U+10FFFF) appended to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 text as UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// The same, appended to `out`.
void AppendAnsiToUtf8(std::string& out, std::string_view ansi);

// Well-formed UTF-8 (one to four byte sequences, no overlongs, no surrogates)
// as Windows-1252, characters the code page lacks becoming `substitute`;
// nullopt when the input is not well-formed UTF-8.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8, char substitute = '?');

// True when the text is well-formed UTF-8.
bool IsWellFormedUtf8(std::string_view text);

// Decodes the UTF-8 sequence at `pos` of `text` into `codePoint` and moves
// `pos` past it; false (nothing moved) when it is not well formed.
bool NextUtf8CodePoint(std::string_view text, std::size_t& pos, char32_t& codePoint);

}  // namespace rtl
