/*
 * Checks a state registration against its state's layout. CheckStateRegistration screens the text.
 * ApplyLayout pads BA and MT numbers, picks the layout row through SelectLayout and folds in the
 * AP, GO and BA ranges. CheckAgainstLayout then tests the length, each position against its
 * pattern item, and the check digits that ComputeDigit derives from a weight row. The text is
 * right-aligned in 14 positions so that one weight row serves every length. The result is a
 * Portuguese message, empty when valid, plus the last digit computed; the caller's text is
 * rewritten in place.
 */
#include "framework/codes/StateRegistration.h"

#include <array>
#include <cstdio>
#include <vector>

#include "framework/Util.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

// Every weight row has kWidth entries, and CheckAgainstLayout pads the text with blanks on the
// left to this width.
constexpr int kWidth = 14;  // registrations are right-aligned in 14 positions

// The weight rows, for a registration right-aligned in 14 positions.
constexpr int kWeights[14][kWidth] = {
    {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0},   // 1
    {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0, 0},   // 2
    {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 0, 2},   // 3
    {0, 0, 0, 0, 0, 0, 0, 0, 6, 5, 4, 3, 2, 0},   // 4
    {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0},   // 5
    {0, 0, 0, 9, 8, 0, 0, 7, 6, 5, 4, 3, 2, 0},   // 6
    {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2, 0},   // 7
    {8, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0},   // 8
    {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0, 0},   // 9
    {0, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2, 0, 0},   // 10
    {0, 3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0}, // 11
    {0, 0, 1, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0, 0},  // 12
    {0, 0, 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0},  // 13
    {7, 6, 5, 4, 3, 8, 7, 6, 5, 4, 3, 2, 0, 0},   // 14
};

// Which registrations a row describes.
enum class TWhen { Always, Length, FirstP, NotFirstP };

// One check digit: weight row (0 = none), modulus and option letters.
// "A" adds the tens digit of every product, "B" multiplies the sum by 10,
// "C" adds 5 (and 4 more when the value for 11 is 1), "E" takes modulus minus
// remainder, "D" takes the remainder as it is.
struct TDigitRule {
    // A row number counted from 1 into kWeights; ComputeDigit reads row - 1, so 0 means that digit
    // is not computed.
    int row = 0;
    int modulus = 11;
    // At most one of "A", "B" and "C" applies, in that order of precedence; "E" is tested
    // separately for the last step.
    const char* options = "E";
};

// One state layout. Pattern items, one per position from the left and
// separated by blanks: "d" any digit, "X"/"Y" the first/second check digit,
// a range "1-9", a list "0,1,5" or a character that must stand as it is.
struct TStateLayout {
    const char* uf;
    // Always takes the state's row whatever the text; Length needs the text to have exactly
    // `length` characters; FirstP and NotFirstP choose by whether the text starts with "P".
    TWhen when;
    int length;
    const char* pattern;
    TDigitRule x;
    TDigitRule y;
    // The digit that a result of 11 is turned into; 0 unless a row or the AP range sets it.
    int valueFor11 = 0;
};

// A state's rows are tried in order, so its Length rows must come before its Always row: TO's
// 11-digit row stands before the 9-digit row that catches every other length. A state with no row
// gets no layout and fails on length.
constexpr TStateLayout kLayouts[] = {
    {"AC", TWhen::Length, 9, "0 1 d d d d d d X", {1}, {}},
    {"AC", TWhen::Length, 13, "0 1 d d d d d d d d d X Y", {2}, {1}},
    {"AL", TWhen::Always, 9, "2 4 d d d d d d X", {1, 11, "BD"}, {}},
    {"AP", TWhen::Length, 9, "0 3 d d d d d d X", {1, 11, "CE"}, {}},
    {"AM", TWhen::Always, 9, "d d d d d d d d X", {1}, {}},
    {"BA", TWhen::Always, 9, "d d d d d d d Y X", {2}, {3}},
    {"CE", TWhen::Always, 9, "0 d d d d d d d X", {1}, {}},
    {"DF", TWhen::Always, 13, "0 7 d d d d d d d d d X Y", {2}, {1}},
    {"ES", TWhen::Always, 9, "d d d d d d d d X", {1}, {}},
    {"GO", TWhen::Length, 9, "1 0,1,5 d d d d d d X", {1}, {}},
    {"MA", TWhen::Always, 9, "1 2 d d d d d d X", {1}, {}},
    {"MT", TWhen::Always, 11, "d d d d d d d d d d X", {1}, {}},
    {"MS", TWhen::Always, 9, "2 8 d d d d d d X", {1}, {}},
    {"MG", TWhen::Always, 13, "d d d d d d d d d d d X Y", {10, 10, "AE"}, {11}},
    {"PA", TWhen::Always, 9, "1 5 d d d d d d X", {1}, {}},
    {"PB", TWhen::Always, 9, "1 6 d d d d d d X", {1}, {}},
    {"PR", TWhen::Always, 10, "d d d d d d d d X Y", {9}, {8}},
    {"PE", TWhen::Length, 14, "1 8 1-9 d d d d d d d d d d X", {7}, {}, 1},
    {"PE", TWhen::Length, 9, "d d d d d d d X Y", {14}, {7}},
    {"PI", TWhen::Always, 9, "1 9 d d d d d d X", {1}, {}},
    {"RJ", TWhen::Always, 8, "1,7,8,9 d d d d d d X", {8}, {}},
    {"RN", TWhen::Length, 9, "2 0 d d d d d d X", {1, 11, "BD"}, {}},
    {"RN", TWhen::Length, 10, "2 0 d d d d d d d X", {11, 11, "BD"}, {}},
    {"RS", TWhen::Always, 10, "0-4 d d d d d d d d X", {1}, {}},
    {"RO", TWhen::Length, 9, "1-9 d d d d d d d X", {4}, {}, 1},
    {"RO", TWhen::Length, 14, "d d d d d d d d d d d d d X", {1}, {}, 1},
    {"RR", TWhen::Always, 9, "2 4 d d d d d d X", {5, 9, "D"}, {}},
    {"SC", TWhen::Always, 9, "d d d d d d d d X", {1}, {}},
    {"SE", TWhen::Always, 9, "d d d d d d d d X", {1}, {}},
    {"SP", TWhen::FirstP, 13, "P d d d d d d d d X d d d", {12, 11, "D"}, {}},
    {"SP", TWhen::NotFirstP, 12, "d d d d d d d d X d d Y", {12, 11, "D"}, {13, 11, "D"}},
    {"TO", TWhen::Length, 11, "2 9 0,9 1,2,3,9 d d d d d d X", {6}, {}},
    {"TO", TWhen::Always, 9, "d d d d d d d d X", {1}, {}},
};

// The layout that applies, with the special rules of AP, GO and BA folded in.
struct TAppliedLayout {
    int length = 0;
    std::vector<std::string> pattern;
    TDigitRule x;
    TDigitRule y;
    // Only the GO range below sets it; otherwise a result of 10 becomes 0.
    int valueFor10 = 0;
    int valueFor11 = 0;
};

// Looping while start is not past the end also takes the item after the last blank. "d" becomes
// the range "0-9", and X and Y become the markers "DVX" and "DVY". For example, "1 0,1,5 d" gives
// {"1", "0,1,5", "0-9"}.
std::vector<std::string> SplitPattern(std::string_view pattern) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        std::size_t end = pattern.find(' ', start);
        if (end == std::string_view::npos) end = pattern.size();
        std::string item(pattern.substr(start, end - start));
        if (item == "d") item = "0-9";
        else if (item == "X") item = "DVX";
        else if (item == "Y") item = "DVY";
        items.push_back(std::move(item));
        start = end + 1;
    }
    return items;
}

const TStateLayout* SelectLayout(std::string_view uf, std::string_view text) {
    for (const TStateLayout& layout : kLayouts) {
        if (uf != layout.uf) continue;
        // Decided on the text as padded by ApplyLayout, which is what chooses between SP's two
        // rows.
        const bool firstP = !text.empty() && text.front() == 'P';
        switch (layout.when) {
            case TWhen::Always: return &layout;
            case TWhen::Length:
                if (static_cast<int>(text.size()) == layout.length) return &layout;
                break;
            case TWhen::FirstP:
                if (firstP) return &layout;
                break;
            case TWhen::NotFirstP:
                if (!firstP) return &layout;
                break;
        }
    }
    return nullptr;
}

// BA numbers are filled to 9, and 9-digit MT numbers to 11, before a row is chosen, so that
// shorter numbers meet the only layout those states have. The padded text stays in the caller's
// string.
TAppliedLayout ApplyLayout(std::string_view uf, std::string& text) {
    TAppliedLayout applied;
    if (uf == "BA") text = LeftFillWithZeros(text, 9);
    if (uf == "MT" && text.size() == 9) text = LeftFillWithZeros(text, 11);
    const TStateLayout* layout = SelectLayout(uf, text);
    // Without a row the length stays 0, which CheckAgainstLayout reports as a wrong size.
    if (layout == nullptr) return applied;
    applied.length = layout->length;
    applied.pattern = SplitPattern(layout->pattern);
    applied.x = layout->x;
    applied.y = layout->y;
    applied.valueFor11 = layout->valueFor11;
    if (uf == "AP") {
        // The AP row needs 9 characters, so these comparisons of equal-length digit strings order
        // them as numbers. Inside the range, 11 becomes 1 and "C" adds 9; from 030190230 up, "C"
        // is dropped and only "E" remains.
        if (text >= "030170010" && text <= "030190229") applied.valueFor11 = 1;
        else if (text >= "030190230") applied.x.options = "E";
    } else if (uf == "GO") {
        // GO's row also needs 9 characters; inside this range a result of 10 becomes 1 instead of
        // 0.
        if (text >= "101031050" && text <= "101199979") applied.valueFor10 = 1;
    } else if (uf == "BA") {
        // The second character exists because the text was filled to nine above; the values 0 to 5
        // and 8 select modulus 10 for both digits, and any other value selects 11.
        const int modulus = std::string_view("0123458").find(text[1]) != std::string_view::npos ? 10 : 11;
        applied.x.modulus = modulus;
        applied.y.modulus = modulus;
    }
    return applied;
}

bool HasOption(const char* options, char letter) { return std::string_view(options).find(letter) != std::string_view::npos; }

// Blanks from the alignment are skipped, and each digit is weighted by its position in the 14. In
// AM's "123456789", row 1 gives 1·9+2·8+3·7+4·6+5·5+6·4+7·3+8·2 = 156; 156 % 11 = 2 and 11 - 2 =
// 9, which matches. The written digit's own weight is 0.
int ComputeDigit(const std::string& aligned, const TDigitRule& rule, const TAppliedLayout& layout) {
    const int* weights = kWeights[rule.row - 1];
    int sum = 0;
    int tens = 0;
    for (int i = 0; i < kWidth; ++i) {
        const char c = aligned[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') continue;
        const int product = (c - '0') * weights[i];
        sum += product;
        tens += product / 10;
    }
    // "A" adds the tens digit of each product, for example 1 for a product of 14. "C" adds 5, or 9
    // when valueFor11 is 1.
    if (HasOption(rule.options, 'A')) sum += tens;
    else if (HasOption(rule.options, 'B')) sum *= 10;
    else if (HasOption(rule.options, 'C')) sum += 5 + 4 * layout.valueFor11;
    const int remainder = sum % rule.modulus;
    // With "E" and modulus 11, a remainder of 1 gives 10 and a remainder of 0 gives 11; both are
    // mapped below.
    int result = HasOption(rule.options, 'E') ? rule.modulus - remainder : remainder;
    if (result == 10) result = layout.valueFor10;
    else if (result == 11) result = layout.valueFor11;
    return result;
}

bool ItemAccepts(const std::string& item, char c) {
    // The markers must be tested first: as three-character items, they would otherwise be read by
    // the list test below and accept "D", "V" or "X".
    if (item == "DVX" || item == "DVY") return c >= '0' && c <= '9';
    if (item.size() == 3 && item[1] == '-') return c >= item[0] && c <= item[2];
    // A list such as "0,1,5" accepts any of its characters; commas never arrive, because the
    // caller let only digits through.
    if (item.size() > 1) return item.find(c) != std::string::npos;
    // A single character, such as "P" or "2", must stand as it is; an empty item accepts nothing.
    return item.size() == 1 && c == item[0];
}

// Steps after the state's layout is known: length, pattern, check digits.
std::string CheckAgainstLayout(const std::string& text, const TAppliedLayout& layout, bool showDigits,
                               std::string& computedDigits) {
    const int n = layout.length;
    if (n < 1 || static_cast<int>(text.size()) != n) return "Tamanho Inválido";
    // The blanks shift the text so that its last character falls on position 13 of every weight
    // row.
    const std::string aligned = std::string(static_cast<std::size_t>(kWidth - n), ' ') + text;
    char writtenX = 0;
    char writtenY = 0;
    for (int p = 0; p < n; ++p) {
        const std::string& item = layout.pattern[static_cast<std::size_t>(p)];
        const char c = text[static_cast<std::size_t>(p)];
        if (!ItemAccepts(item, c)) {
            char message[64];
            // The first position that fails is reported with its item as converted: "0-9" for "d",
            // "DVX" for X.
            std::snprintf(message, sizeof message, "Dígito %d deveria ser %s ", p + 1, item.c_str());
            return message;
        }
        if (item == "DVX") writtenX = c;
        if (item == "DVY") writtenY = c;
    }
    if (layout.x.row < 1) return {};
    int computed = ComputeDigit(aligned, layout.x, layout);
    bool matches = writtenX - '0' == computed;
    // Y is computed only when X matched, because a second digit's row weighs the written first
    // digit. In BA's and DF's rows, the weight at X's position is nonzero.
    if (matches && layout.y.row > 0) {
        computed = ComputeDigit(aligned, layout.y, layout);
        matches = writtenY - '0' == computed;
    }
    // Holds the digit that failed, or Y (else X) when all matched.
    computedDigits = rtl::IntToStr(computed);
    if (matches) return {};
    std::string message = "Dígito verificador inválido.";
    if (showDigits) message += ".. Calculado: " + computedDigits;
    return message;
}

}  // namespace

TDocumentCheckResult CheckStateRegistration(std::string& text, std::string_view uf,
                                            TDocumentCheckOptions options) {
    TDocumentCheckResult result;
    // "ISENTO" in any case and with surrounding blanks is accepted as it stands, without a UF.
    if (rtl::UpperCase(rtl::Trim(text)) == "ISENTO") return result;
    if (uf.empty()) {
        result.Message = "Informe a UF no campo Complemento";
        return result;
    }
    if (TDocumentCheckResult ufCheck = CheckUf(uf); !ufCheck.Message.empty()) return ufCheck;
    // A digit or "P" first, then at least one character, all digits.
    const bool firstOk = !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == 'P');
    // Leading blanks are not trimmed here, so they fail this test; only the first character may be
    // "P".
    if (!firstOk || !IsAllDigits(std::string_view(text).substr(1))) {
        result.Message = "Caracteres inválidos na Inscrição Estadual";
        return result;
    }
    // ApplyLayout may already have padded the text for BA or MT before the length option applies.
    TAppliedLayout layout = ApplyLayout(uf, text);
    // With AdjustLength, the text is filled to the layout's length; when no layout was found it is
    // emptied.
    if (options.AdjustLength) text = layout.length > 0 ? LeftFillWithZeros(text, static_cast<std::size_t>(layout.length)) : "";
    const std::string message = CheckAgainstLayout(text, layout, options.ShowComputedDigits, result.ComputedDigits);
    text = rtl::Trim(text);
    // The state and the reason are put after a common prefix, for example "Insc.Estadual inválida
    // para AM Tamanho Inválido".
    if (!message.empty()) result.Message = "Insc.Estadual inválida para " + std::string(uf) + " " + message;
    return result;
}

}  // namespace framework
