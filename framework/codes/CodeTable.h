#pragma once
// Code tables: constant, ordered rows that pair a value of an enumeration with
// a text (an XML code or a printed text), and the lookups that every
// conversion between values and codes goes through.
//
// The lookup rule, which several tables rely on:
//  - the whole table is scanned and the last matching row wins (a code held by
//    two rows decodes to the later row's value; a value held by two rows
//    encodes to the later row's text);
//  - decoding compares whole texts without regard to letter case, Windows-1252
//    letters included; nothing is trimmed and nothing is read as a number
//    ("01" is not "1", " 1" is not "1");
//  - a code that no row holds decodes to the value of the table's FIRST ROW
//    (not always the value numbered 0) with the flag false;
//  - a value that no row holds encodes to the empty text;
//  - a row may hold the empty text, which is then a valid code.
// Nothing raises and nothing is allocated beyond the resulting text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rtl/Strings.h"

namespace framework {

// A short code as one word: its bytes (the first in the lowest byte) with
// its size in the top byte. A text of eight bytes or more keeps its first
// seven with 0xFF on top, which no short code's word (seven bytes at most)
// equals.
constexpr std::uint64_t CodeWord(std::string_view text) {
    const std::size_t n = text.size() < 7 ? text.size() : 7;
    std::uint64_t word = (text.size() < 8 ? std::uint64_t{text.size()} : 0xFF) << 56;
    for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    return word;
}

// A row, written {value, text}; it keeps its text as a word (CodeWord) too,
// so a row is written whole, never its text alone.
template <typename T>
struct CodeRow {
    T value{};
    std::string_view text;
    std::uint64_t word = CodeWord({});

    constexpr CodeRow() = default;
    constexpr CodeRow(T rowValue, std::string_view rowText)
        : value(rowValue), text(rowText), word(CodeWord(rowText)) {}
};

// The text of the last row holding `value`; the empty text when none does.
template <typename T, std::size_t N>
std::string LookupTextByValue(T value, const CodeRow<T> (&rows)[N]) {
    std::string_view found;
    for (const CodeRow<T>& row : rows)
        if (row.value == value) found = row.text;
    return std::string(found);
}

// Whether a code is a row's text, letter case ignored (rtl::AnsiSameText):
// most codes are digits, told apart from a row by their bytes alone; only
// where a byte differs by more than an ASCII letter's case is the
// Windows-1252 comparison asked.
inline bool IsCodeOfRow(std::string_view code, std::string_view text) {
    if (code.size() != text.size()) return false;
    bool exact = true;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == text[i]) continue;
        if (rtl::AsciiDifferNoCase(code[i], text[i])) return false;
        exact = false;
    }
    return exact || rtl::AnsiSameText(code, text);
}

// Whether letter case cannot matter to a code: it has fewer than eight
// bytes and none of them is a letter (ASCII or, beyond it, Windows-1252's:
// every byte from 0x80 counts as one). Such a code is a row's text, letter
// case ignored, exactly when the two are the same bytes, that is when their
// words (CodeWord) are equal. Most codes are digits.
constexpr bool IsCaselessShortCode(std::string_view code) {
    if (code.size() > 7) return false;
    for (const char c : code) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || static_cast<unsigned char>((b | 0x20) - 'a') <= 'z' - 'a') return false;
    }
    return true;
}

// The value of the last row whose text equals `text` (letter case ignored),
// with `ok` true; the value of the first row with `ok` false when none does.
template <typename T, std::size_t N>
T LookupValueByText(std::string_view text, const CodeRow<T> (&rows)[N], bool& ok) {
    static_assert(N > 0, "a code table has at least one row");
    // The last match is the first met from the end: for a code whose letter
    // case cannot matter, one comparison of words a row.
    ok = true;
    if (IsCaselessShortCode(text)) {
        const std::uint64_t word = CodeWord(text);
        for (std::size_t i = N; i-- > 0;)
            if (rows[i].word == word) return rows[i].value;
        ok = false;
        return rows[0].value;
    }
    for (std::size_t i = N; i-- > 0;)
        if (IsCodeOfRow(text, rows[i].text)) return rows[i].value;
    ok = false;
    return rows[0].value;
}

// Plain lists of texts addressed by position (the event codes). Unlike the
// code tables, the search keeps the FIRST match: the position of the first
// text equal to `text` (letter case ignored) with `ok` true, else 0 with `ok`
// false.
int LookupIndexByText(std::string_view text, std::span<const std::string_view> texts, bool& ok);
// The text at `index`; the empty text for a position outside the list.
std::string LookupTextByIndex(int index, std::span<const std::string_view> texts);

// True when row i holds the value numbered i, for every row: the tables that
// follow the enumeration's declaration order check this at compile time.
template <typename T, std::size_t N>
constexpr bool RowsFollowDeclarationOrder(const CodeRow<T> (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].value) != i) return false;
    return true;
}

}  // namespace framework

// Declares the constant rows `Name` over the values of the enumeration `Type`;
// inside the row list the values are written without their type, so that a
// table reads like its documentation:
//     VX_CODE_ROWS(kTipoAmbiente, TzorTipoAmbiente,
//                  {taProducao, "1"},
//                  {taHomologacao, "2"});
#define VX_CODE_ROWS(Name, Type, ...)                                        \
    namespace Name##_rows {                                                  \
    using enum Type;                                                         \
    inline constexpr ::framework::CodeRow<Type> rows[] = {__VA_ARGS__};      \
    }                                                                        \
    inline constexpr const auto& Name = Name##_rows::rows

// Declares DecodeName(code) without the flag, beside DecodeName(code, ok), for
// the callers that store the decoded value without testing the flag.
#define VX_DECODE_WITHOUT_FLAG(Name, Type)            \
    inline Type Decode##Name(std::string_view code) { \
        bool ok;                                      \
        return Decode##Name(code, ok);                \
    }

// Defines EncodeName(value) and DecodeName(code, ok) over one table of rows.
#define VX_CODE_PAIR(Name, Type, Rows)                                                   \
    std::string Encode##Name(Type value) { return ::framework::LookupTextByValue(value, Rows); } \
    Type Decode##Name(std::string_view code, bool& ok) {                                 \
        return ::framework::LookupValueByText(code, Rows, ok);                           \
    }
