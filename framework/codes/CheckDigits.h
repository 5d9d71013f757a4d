#pragma once
// Check digits of Brazilian document numbers: the weighted-sum calculator
// (modulo 11 and modulo 10) and the rule of every kind of number with its
// messages (CPF, CNPJ, UF, cheque, PIS, CEP, payment card, SUFRAMA, GTIN,
// RENAVAM, e-mail, CNH; the state registration is in StateRegistration.h).
// The access key, the foreign-trade number checks, the validator component
// and the XML writers call them; none of them raises, and none reads outside
// the text it is given, whatever its length.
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

// The text with "0" in front up to `length` characters; a longer text as it is.
std::string LeftFillWithZeros(std::string_view text, std::size_t length);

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
// an empty text). The text is normalised first ("." "/" "-" dropped). The
// validator component (Validador.cpp) runs them.
std::string ValidateCpfText(std::string_view text);
std::string ValidateCnpjText(std::string_view text);

// ---- The other kinds --------------------------------------------------------------
// Each rule takes the normalised, non-empty text (the e-mail rule the text as
// it was given) and leaves "" or the kind's message.

// One of the 27 abbreviations or "EX", case-sensitive; else "UF inválido: " + text.
TDocumentCheckResult CheckUf(std::string_view normalized);
// Digits only; the last one is the modulo-11 digit (weights 2..9) of the others.
TDocumentCheckResult CheckCheque(std::string_view normalized, TDocumentCheckOptions options = {});
// 11 digits; the last is the modulo-11 digit of the first ten (weights 2..9).
TDocumentCheckResult CheckPis(std::string_view normalized, TDocumentCheckOptions options = {});
// 8 digits inside the range of the UF (any UF's range when the UF is empty).
TDocumentCheckResult CheckCep(std::string_view normalized, std::string_view uf,
                              TDocumentCheckOptions options = {});
// Digits only; the last is the card schemes' modulo-10 digit, the digit next
// to it weighing 2.
TDocumentCheckResult CheckPaymentCard(std::string_view normalized, TDocumentCheckOptions options = {});
// At least 9 digits; the ninth is the modulo-11 digit (weights 2..9) of the first eight.
TDocumentCheckResult CheckSuframa(std::string_view normalized, TDocumentCheckOptions options = {});
// 8, 12, 13 or 14 digits; the last is the GTIN check digit of the others.
TDocumentCheckResult CheckGtin(std::string_view normalized, TDocumentCheckOptions options = {});
// 11 digits; the last is (sum x 10) mod 11 over weights 3298765432.
TDocumentCheckResult CheckRenavam(std::string_view normalized, TDocumentCheckOptions options = {});
// At least 8 characters, one at sign, a dot, nothing forbidden around them.
TDocumentCheckResult CheckEmail(std::string_view text);
// 11 digits, not all equal, with the driving licence's two check digits.
TDocumentCheckResult CheckCnh(std::string_view normalized);

// The GTIN check digit of the data digits (every digit but the check digit):
// left-filled to 13, weights 3 and 1 alternating from the left.
int GtinCheckDigit(std::string_view dataDigits);
// The check digit of the 35-digit contingency data that the DANFE and the
// DACTE print as their second barcode: weights 4 3 2 9 8 ... 2 from the
// left, 11 - (sum mod 11), 0 for the remainders 0 and 1. `ok` is false
// unless the text holds exactly 35 digits; with fewer the digit is 0.
int ContingencyCheckDigit(std::string_view text, bool& ok);

}  // namespace framework
