/*
 * Checks the codes a document writer meets field by field. It turns the CPF, CNPJ and
 * state-registration validators into Booleans, checks SUFRAMA and municipality codes by their
 * check digits, and sorts country codes by the central bank list or their own digit. It looks up
 * service-list items in a table of group ranges. A few text helpers for fields and markers sit
 * beside them. Each function reads only its arguments and the constant tables above, so calls may
 * come in any order.
 */
#include "framework/codes/CodeChecks.h"

#include <algorithm>

#include "framework/Util.h"
#include "framework/codes/CheckDigits.h"
#include "framework/codes/UfCodes.h"
#include "framework/codes/Validador.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

// The central bank's country codes accepted without a check digit.
constexpr int kCountries[] = {
    132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,
    736,  779,  809,  817,  833,  850,  876,  884,  2291, 906,  973,  981,  1015, 1058, 1082, 1112,
    310,  1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118,
    7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2321, 7838,
    2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461, 2453, 2496, 2518, 2534, 2550, 2593, 8702, 2674,
    2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379,
    3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832,
    3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421,
    4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855,
    4880, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258,
    5282, 5312, 5355, 5380, 5428, 5487, 5568, 5665, 5738, 5754, 5800, 5452, 5762, 5860, 5894, 5932,
    5991, 6033, 6114, 6076, 6238, 6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777,
    6904, 6912, 6971, 7102, 7153, 6955, 7005, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7544,
    7595, 7641, 7676, 7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230,
    8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653,
};

// The municipal service list: each group with its ranges of items.
struct TServiceGroup {
    int group;
    int firstItem;
    int lastItem;
};

// Ranges are inclusive and a group may have several rows (7 and 17 have two), so 714 and 1707 fall
// in no row.
constexpr TServiceGroup kServiceList[] = {
    {1, 1, 8},   {2, 1, 1},   {3, 2, 5},   {4, 1, 23},  {5, 1, 9},   {6, 1, 5},   {7, 1, 13},
    {7, 16, 22}, {8, 1, 2},   {9, 1, 3},   {10, 1, 10}, {11, 1, 4},  {12, 1, 17}, {13, 2, 5},
    {14, 1, 13}, {15, 1, 18}, {16, 1, 1},  {17, 1, 6},  {17, 8, 24}, {18, 1, 1},  {19, 1, 1},
    {20, 1, 3},  {21, 1, 1},  {22, 1, 1},  {23, 1, 1},  {24, 1, 1},  {25, 1, 4},  {26, 1, 1},
    {27, 1, 1},  {28, 1, 1},  {29, 1, 1},  {30, 1, 1},  {31, 1, 1},  {32, 1, 1},  {33, 1, 1},
    {34, 1, 1},  {35, 1, 1},  {36, 1, 1},  {37, 1, 1},  {38, 1, 1},  {39, 1, 1},  {40, 1, 1},
};

// Municipalities registered with a check digit that does not follow the rule.
constexpr int kMunicipalityExceptions[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                           3152131, 4305871, 5203939, 5203962};
constexpr int kAbroad = 9999999;

}  // namespace

// The validators return "" for a valid number; any message makes these false, the one for an empty
// text included.
bool IsValidCnpj(std::string_view text) { return ValidateCnpjText(text).empty(); }

bool IsValidCpf(std::string_view text) { return ValidateCpfText(text).empty(); }

bool IsValidStateRegistration(std::string_view registration, std::string_view uf) {
    return ValidateStateRegistration(registration, uf).empty();
}

bool IsValidSuframaCode(std::string_view text) {
    // Only the first nine characters are read; anything after them is ignored.
    if (text.size() < 9 || !IsAllDigits(text.substr(0, 9))) return false;
    // Weights 2..9 taken from the rightmost of the eight digits equal 9..2 from the left; front()
    // is the single digit character.
    return ComputeMod11Digit(text.substr(0, 8), 2, 9).front() == text[8];
}

bool IsValidMunicipalityCode(int code) {
    // 9999999 passes at once. A code that shares its first six digits with an exception is settled
    // in the loop: only the exception itself passes, so 2201910 fails whatever its digit computes.
    if (code == kAbroad) return true;
    for (int exception : kMunicipalityExceptions)
        if (code / 10 == exception / 10 && code >= 1000000) return code == exception;
    const std::string t = rtl::IntToStr(code);
    // A negative code yields a '-' and fails here, as does any code outside 1000000..9999999.
    if (t.size() != 7 || !IsAllDigits(t)) return false;
    // code / 100000 is the first two digits, the state code; digits three to six all zero are
    // refused.
    if (!IsValidUfCode(code / 100000) || t.substr(2, 4) == "0000") return false;
    // Weights alternate 2, 1 from the rightmost of the six digits, and a product above 9 adds its
    // digits: 355030 gives 0+3+0+5+1+3 = 12, so the digit is 8.
    TOrqaCalcDigito calc;
    calc.Digits = t.substr(0, 6);
    calc.FirstWeight = 2;
    calc.LastWeight = 1;
    calc.Formula = TDigitFormula::dfMod10;
    calc.Calculate();
    return t[6] - '0' == calc.CheckDigit;
}

int CheckCountryCode(int code) {
    // Zero-filled, then cut to the last four characters, so 10132 counts as 0132 and 58 as 0058.
    std::string t = "0000" + rtl::IntToStr(code);
    t = t.substr(t.size() - 4);
    // stoi runs only on four digits, so a negative code that leaves a '-' never reaches it.
    if (IsAllDigits(t) && std::find(std::begin(kCountries), std::end(kCountries), std::stoi(t)) != std::end(kCountries))
        return 1;
    // digit maps a '-' to 0. For 1066 the sum is 4+0+12 = 16 and r = 5; 11 - 5 = 6 matches the
    // last digit, giving 0.
    auto digit = [&t](std::size_t i) { return (t[i] >= '0' && t[i] <= '9') ? t[i] - '0' : 0; };
    const int r = (digit(0) * 4 + digit(1) * 3 + digit(2) * 2) % 11;
    // For remainders 0 and 1, 11 - r has two characters and never equals the one last digit, so
    // only a last digit 0 passes them.
    if (r < 2 && t[3] == '0') return 0;
    return rtl::IntToStr(11 - r) == t.substr(3) ? 0 : -1;
}

bool IsValidServiceListCode(int code) {
    if (code < 0) return false;
    // 101 splits into group 1 and item 1; 714 finds no row and gives false.
    const int group = code / 100;
    const int item = code % 100;
    return std::any_of(std::begin(kServiceList), std::end(kServiceList), [&](const TServiceGroup& g) {
        return g.group == group && item >= g.firstItem && item <= g.lastItem;
    });
}

bool IsValidReferencedInvoiceModel(int model) { return model == 1; }

std::string PadStreetNumber(bool adjust, std::string_view text) {
    std::string trimmed = rtl::Trim(text);
    // Only pure digits are filled: "7" becomes "007", while "7A" or "1234" stays as trimmed.
    if (adjust && IsAllDigits(trimmed) && trimmed.size() < 3) trimmed.insert(0, 3 - trimmed.size(), '0');
    return trimmed;
}

int FindSubstringFrom(std::string_view part, std::string_view text, int start) {
    // start is 1-based and anything below 2 searches from the beginning; a start beyond the end
    // plus one returns 0 without searching.
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    if (from > text.size()) return 0;
    const std::size_t found = text.find(part, from);
    // "an" in "banana" from 3 is found at index 3 and reported as 4.
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string TextBetweenMarkers(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
    const std::size_t start = text.find(startMarker);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + startMarker.size();
    // The end marker is searched only after the start marker: "<a>x</a>" with "<a>" and "</a>"
    // gives "x".
    const std::size_t end = text.find(endMarker, from);
    if (end == std::string_view::npos) return {};
    return std::string(text.substr(from, end - from));
}

}  // namespace framework
