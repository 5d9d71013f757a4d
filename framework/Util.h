#pragma once
// Small text, number, date and file operations used throughout the document
// framework, the document kinds, the printouts and the window. Plain
// functions without state; texts are Windows-1252, positions 1-based, widths
// character counts.
//
// Printed documents always show numbers with "," as decimal and "." as
// thousands separator and dates as DD/MM/YYYY, whatever the machine's locale
// (the FormatDisplay* family); XML numbers are written with "."
// (FormatFloatWithDecimalChar); a number read from XML accepts "." or "," as
// its decimal separator (ParseFloatAnySeparator, ParseFloatOrDefault).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/DateTime.h"

namespace framework {

// ---- Text -----------------------------------------------------------------

// The text unchanged: literals already are native (Windows-1252) text. Every
// message and printed label of the framework passes through it.
std::string MakeNativeText(std::string_view text);

// Only the characters "0".."9" of the text, in their order.
std::string ExtractDigits(std::string_view text);
// Not empty and every character "0".."9".
bool IsAllDigits(std::string_view text);

// Length 0 / at least 1 (blanks count as content).
bool IsEmptyText(std::string_view text);
bool IsNonEmptyText(std::string_view text);
// Exact comparison with 0.0, no tolerance.
bool IsExactlyZero(double value);
bool IsNonZero(double value);

// A shorter text filled up to the width on the right / on the left; a text as
// long as the width or longer cut to its first `width` characters.
std::string FillRightToWidth(std::string_view text, int width, char fill);
std::string FillLeftToWidth(std::string_view text, int width, char fill);
// A shorter text with trunc((width - length) / 2) fill characters in front,
// then filled on the right to the width; a longer one cut as above.
std::string CenterInWidth(std::string_view text, int width, char fill);
// The trimmed text filled with "0" on the left to the width.
std::string ZeroFillLeft(std::string_view text, int width);
// The value's decimal text zero-filled on the left ("-5" in width 4 gives
// "00-5"); a longer text keeps its first `width` characters.
std::string FormatIntZeroFilled(int width, std::int64_t value);
std::string ZeroFillInteger(int width, std::int64_t value);  // same as FormatIntZeroFilled
// The value's decimal text zero-filled on the left to the width; a longer
// text stays whole, so that a writer's size check reports it instead of
// writing another code.
std::string ZeroFilledWhole(int width, std::int64_t value);
// The text without its leading zeros, always keeping its last character
// ("000" gives "0").
std::string StripLeadingZeros(std::string_view text);
// 1-based position of the last occurrence of `part` (occurrences may
// overlap); 0 when absent.
int FindLastOccurrence(std::string_view part, std::string_view text);
// Every CR LF, lone LF and lone CR becomes `lineBreak`, in one pass; a text
// that is blank after trimming is returned unchanged.
std::string ReplaceLineBreaks(std::string_view text, std::string_view lineBreak);
// The text with every occurrence of `part` removed.
std::string RemoveAllOccurrences(std::string_view part, std::string_view text);
// Each byte as two upper-case hexadecimal digits ("abc" gives "616263").
std::string ConvertBytesToHex(std::string_view text);
// Each pair of characters of the trimmed text as one byte; a pair that is not
// hexadecimal gives a blank; a last lone character is ignored.
std::string HexTextToBytes(std::string_view hex);
// Reversible scramble: each byte exclusive-or'ed with the key character at
// its position modulo the key's length, except a byte equal to that key
// character, which stays. Applying it twice restores a text without NULs.
// Raises rtl::Exception for an empty key.
std::string ScrambleWithKey(std::string_view text, std::string_view key);
// Fills the cleared list with the fields of a delimited text: a field that
// starts with `quote` is a quoted string (a doubled quote stands for one),
// any other runs up to the next delimiter; after a delimiter, characters with
// codes 1 to 32 are skipped; a delimiter at the very end adds an empty field.
void SplitDelimitedText(std::string_view text, std::vector<std::string>& list, char quote,
                        char delimiter);

// ---- Numbers --------------------------------------------------------------

// The trimmed text with every "." and "," taken as the decimal separator;
// raises rtl::EConvertError for anything else (thousands separators, letters,
// an empty text).
double ParseFloatAnySeparator(std::string_view text);
// `def` for an empty text or one that ParseFloatAnySeparator rejects.
double ParseFloatOrDefault(std::string_view text, double def);
// The value formatted with the picture (the general number text when it is
// empty) in the current settings, without thousands separators and with
// `decimalChar` as the decimal separator.
std::string FormatFloatWithDecimalChar(char decimalChar, std::string_view picture, double value);
// "0" for no places, else "0." followed by `places` zeros.
std::string DecimalPicture(int places);
// The value formatted with the picture ("0.00" when empty) with "," as
// decimal and "." as thousands separator, whatever the settings in force
// (they are changed for the call and restored, also on failure; meant for
// the user-interface thread).
std::string FormatDisplayNumber(std::string_view picture, double value);
// FormatDisplayNumber with the picture of a display mask:
//   0 "#,##0.00"  1 "#,###,##0.00"  2 "###,###,##0.00"  3 "#,###,###,##0.00"
//   4 "#,###,###,###,##0.00"  5 "###,###,###,###,##0.00"  6 "###,##0.000"
//   7 "#00%"; any other index "0.00".
std::string FormatDisplayAmountByMask(int maskIndex, double value);

// ---- Dates ----------------------------------------------------------------

// The date-time formatted with the picture ("DD/MM/YYYY hh:nn:ss" when empty)
// with "/" as date and ":" as time separator, whatever the settings in force
// (changed for the call and restored, also on failure).
std::string FormatDisplayDateTime(std::string_view picture, rtl::TDateTime value);
// The date alone with the picture ("DD/MM/YYYY" when empty), as above.
std::string FormatDisplayDate(std::string_view picture, rtl::TDateTime value);
// The same for a printed box: "" for a date the document does not hold (0),
// never 30/12/1899.
std::string DisplayDateOrEmpty(rtl::TDateTime value, std::string_view picture = "DD/MM/YYYY");
// "YYYYMMDDhhnnss" (trimmed; missing or non-numeric parts count as 0) as a
// date-time; 0 when the parts do not make a valid one.
rtl::TDateTime ParseCompactDateTime(std::string_view text);

// ---- Files ----------------------------------------------------------------

// The folder of the running program's file, with a trailing "/".
std::string GetApplicationFolder();
// The trimmed folder with the platform's path delimiter ("/") appended unless
// it already ends with one; a blank text gives the empty text.
std::string EnsureTrailingBackslash(std::string_view folder);
// True when the path names an existing entry (file or folder), or, for a
// name with "*" or "?", when the folder holds an entry matching it; entries
// whose name contains ".." never count.
bool HasMatchingFile(const std::string& pathOrMask);
// Fills the cleared list with the names of the entries matching the mask
// (prefixed by the mask's folder when `withFolder` is set), skipping names
// that contain "..".
void ListMatchingFiles(const std::string& mask, std::vector<std::string>& list, bool withFolder);
// Writes the bytes of the text to the file, followed by CR LF when
// `lineBreak` is set: at the end of an existing file when `append` is set,
// otherwise into a file created or truncated. Raises rtl::EFOpenError or
// rtl::EFCreateError when the file cannot be opened or created, and
// rtl::EInOutError when the write fails.
void WriteTextToFile(const std::string& path, std::string_view text, bool append,
                     bool lineBreak);
// The decompressed bytes of gzip data (the tax-service download answers);
// rtl::Exception when the data is not whole, valid gzip.
std::string GunzipText(std::string_view gzipData);

}  // namespace framework
