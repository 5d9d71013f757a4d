/*
 * Converts between state codes and abbreviations by a linear search of one fixed table. Each
 * lookup takes the first matching row, and a miss yields "" or 0.
 */
#include "framework/codes/UfCodes.h"

#include <algorithm>
#include <array>

namespace framework {

namespace {

struct UfEntry {
    int code;
    std::string_view abbreviation;
};

// The 27 states, then the two further codes of the Federal District. An
// abbreviation lookup takes the first row, so "DF" converts back to 53.
constexpr std::array<UfEntry, 29> kStates{{
    {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
    {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
    {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
    {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"},
    {90, "DF"}, {91, "DF"},
}};

// Abroad: a valid abbreviation without a code.
constexpr std::string_view kAbroad = "EX";

// Codes 90 and 91 match their own rows, so IsValidUfCode accepts them and UfCodeToAbbreviation
// maps them to "DF".
const UfEntry* FindByCode(int code) {
    auto it = std::find_if(kStates.begin(), kStates.end(),
                           [code](const UfEntry& e) { return e.code == code; });
    return it == kStates.end() ? nullptr : &*it;
}

const UfEntry* FindByAbbreviation(std::string_view abbreviation) {
    auto it = std::find_if(kStates.begin(), kStates.end(), [abbreviation](const UfEntry& e) {
        return e.abbreviation == abbreviation;
    });
    return it == kStates.end() ? nullptr : &*it;
}

}  // namespace

std::string UfCodeToAbbreviation(int code) {
    const UfEntry* entry = FindByCode(code);
    return entry ? std::string(entry->abbreviation) : std::string();
}

int UfAbbreviationToCode(std::string_view abbreviation) {
    const UfEntry* entry = FindByAbbreviation(abbreviation);
    return entry ? entry->code : 0;
}

bool IsValidUfCode(int code) { return FindByCode(code) != nullptr; }

// "EX" is checked separately because it has no row: it is a valid abbreviation, yet
// UfAbbreviationToCode returns 0 for it.
bool IsValidUfAbbreviation(std::string_view abbreviation) {
    return abbreviation == kAbroad || FindByAbbreviation(abbreviation) != nullptr;
}

}  // namespace framework
