#pragma once
// Check digits of Brazilian document numbers: the weighted-sum calculator
// (modulo 11 and modulo 10) and the CPF and CNPJ rules with their messages.
// The access key, the foreign-trade number checks and the XML writers call
// the free functions at the end; none of them raises.
#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

// How the weighted sum becomes a check digit. dfMod11 and dfMod11Pis:
// 11 - (sum mod 11), 0 for 10 and 11. dfMod10: 10 - (sum mod 10), 0 for 10;
// a product above 9 counts as the sum of its tens and its units.
enum class TDigitFormula { dfMod11, dfMod11Pis, dfMod10 };

// The weighted-sum check-digit calculator. The digits are walked from the
// rightmost to the leftmost; the weight starts at FirstWeight, moves one step
// towards LastWeight per digit (downwards when LastWeight is the smaller) and
// starts again at FirstWeight after passing LastWeight. A character that is
// not a digit counts as 0.
class TOrqaCalcDigito {
public:
    std::string Digits;
    int FirstWeight = 2;
    int LastWeight = 9;
    TDigitFormula Formula = TDigitFormula::dfMod11;

    // Results of the last Calculate.
    std::int64_t Sum = 0;
    int Remainder = 0;
    int CheckDigit = 0;

    void Calculate();
    // Weights 2..9 and formula dfMod11.
    void ResetWeights();
};

// The modulo-11 check digit of the text with the weights first..last, as text
// ("0".."9"). Weights 2..9 give the CNPJ-style digit; 1..18 weigh the
// rightmost digit 1 and the leftmost of eighteen digits 18.
std::string ComputeMod11Digit(std::string_view digits, int firstWeight, int lastWeight);

// ---- CPF and CNPJ -------------------------------------------------------------

// Characters dropped from a document number before it is checked.
inline constexpr std::string_view kDefaultIgnoredChars = "./-";

// The text without the ignored characters, upper-cased and trimmed (blanks
// inside stay and make the number invalid).
std::string NormalizeDocumentText(std::string_view text,
                                  std::string_view ignoredChars = kDefaultIgnoredChars);

struct TDocumentCheckOptions {
    bool AdjustLength = false;        // left-fill with "0" to the number's length first
    bool ShowComputedDigits = false;  // a check-digit message ends with the right digits
};

struct TDocumentCheckResult {
    std::string Message;         // "" when the number is valid
    std::string ComputedDigits;  // the two check digits, once computed
};

// The CPF and CNPJ rules on a normalised, non-empty text.
TDocumentCheckResult CheckCpf(std::string_view normalized, TDocumentCheckOptions options = {});
TDocumentCheckResult CheckCnpj(std::string_view normalized, TDocumentCheckOptions options = {});

// "" for a valid CPF / CNPJ, else the message ("CPF não pode ser vazio." for
// an empty text). The text is normalised first ("." "/" "-" dropped).
std::string ValidateCpfText(std::string_view text);
std::string ValidateCnpjText(std::string_view text);

// The check digit of the 35-digit contingency data that the DANFE and the
// DACTE print as their second barcode: weights 4 3 2 9 8 ... 2 from the
// left, 11 - (sum mod 11), 0 for the remainders 0 and 1. `ok` is false
// unless the text holds exactly 35 digits; with fewer the digit is 0.
int ContingencyCheckDigit(std::string_view text, bool& ok);

}  // namespace framework
