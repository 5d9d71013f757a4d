/*
 * Validates Brazilian document numbers and codes and computes their check digits. Each Check
 * function takes text already passed through NormalizeDocumentText and returns a
 * TDocumentCheckResult. An empty Message means the text passed, and ComputedDigits carries the
 * digits the check computed once it got that far. Weighted sums go through TOrqaCalcDigito, which
 * walks the digits from the right with a cycling weight. ComputeMod11Digit wraps it for one
 * modulo-11 digit, and CPF and CNPJ chain two such digits. AdjustLength zero-fills short input on
 * the left, and ShowComputedDigits appends the computed digits to a failure message.
 */
#include "framework/codes/CheckDigits.h"

#include "framework/Util.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

constexpr int kCpfLength = 11;
constexpr int kCnpjLength = 14;

// The modulo-11 digit of `digits` with the weights first..last, as a character.
char Mod11Char(std::string_view digits, int firstWeight, int lastWeight) {
    // ComputeMod11Digit always yields a single character 0..9, so front() is the whole digit.
    return ComputeMod11Digit(digits, firstWeight, lastWeight).front();
}

// The two check digits of a number whose data digits are `data`: the second
// one is computed over the data followed by the first computed digit.
std::string TwoCheckDigits(std::string_view data, int firstWeight, int lastWeight) {
    std::string digits;
    digits += Mod11Char(data, firstWeight, lastWeight);
    // The weight range restarts from the right, so the first computed digit takes the lowest
    // weight. For CPF that means weights 2..10 over nine digits for the first digit, then 2..11
    // over ten digits for the second.
    digits += Mod11Char(std::string(data) + digits, firstWeight, lastWeight);
    return digits;
}

}  // namespace

// ---- TOrqaCalcDigito --------------------------------------------------------------

void TOrqaCalcDigito::Calculate() {
    // The weight steps from FirstWeight towards LastWeight in either direction and wraps back to
    // FirstWeight once it passes LastWeight. With 2..9, the digit after the one weighed 9 weighs 2
    // again.
    const bool upwards = LastWeight >= FirstWeight;
    std::int64_t sum = 0;
    int weight = FirstWeight;
    for (auto it = Digits.rbegin(); it != Digits.rend(); ++it) {
        // A non-digit character still consumes a weight but adds nothing to the sum.
        const int digit = (*it >= '0' && *it <= '9') ? *it - '0' : 0;
        std::int64_t product = static_cast<std::int64_t>(digit) * weight;
        // Modulo 10 adds the digits of a two-digit product: 8 × 2 = 16 counts as 7.
        if (Formula == TDigitFormula::dfMod10 && product > 9) product = product / 10 + product % 10;
        sum += product;
        weight += upwards ? 1 : -1;
        if (upwards ? weight > LastWeight : weight < LastWeight) weight = FirstWeight;
    }
    Sum = sum;
    if (Formula == TDigitFormula::dfMod10) {
        Remainder = static_cast<int>(Sum % 10);
        CheckDigit = Remainder == 0 ? 0 : 10 - Remainder;
    } else {
        Remainder = static_cast<int>(Sum % 11);
        CheckDigit = 11 - Remainder;
        if (CheckDigit >= 10) CheckDigit = 0;
    }
}

void TOrqaCalcDigito::ResetWeights() {
    FirstWeight = 2;
    LastWeight = 9;
    Formula = TDigitFormula::dfMod11;
}

// A text already as long as the length or longer comes back unchanged, so a size check afterwards
// still rejects an overlong input.
std::string LeftFillWithZeros(std::string_view text, std::size_t length) {
    std::string result(text);
    if (result.size() < length) result.insert(0, length - result.size(), '0');
    return result;
}

std::string ComputeMod11Digit(std::string_view digits, int firstWeight, int lastWeight) {
    TOrqaCalcDigito calc;
    calc.Digits = std::string(digits);
    calc.FirstWeight = firstWeight;
    calc.LastWeight = lastWeight;
    calc.Formula = TDigitFormula::dfMod11;
    calc.Calculate();
    return rtl::IntToStr(calc.CheckDigit);
}

// ---- CPF and CNPJ -------------------------------------------------------------------

std::string NormalizeDocumentText(std::string_view text, std::string_view ignoredChars) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (ignoredChars.find(c) == std::string_view::npos) kept += c;
    // Upper-casing happens before trimming, so the ignored characters are removed case-sensitively
    // from the raw text.
    return rtl::Trim(rtl::UpperCase(kept));
}

TDocumentCheckResult CheckCpf(std::string_view normalized, TDocumentCheckOptions options) {
    TDocumentCheckResult result;
    // Without AdjustLength, a ten-digit CPF fails the length test instead of gaining a leading
    // zero.
    const std::string d = options.AdjustLength ? LeftFillWithZeros(normalized, kCpfLength)
                                               : std::string(normalized);
    if (d.size() != kCpfLength || !IsAllDigits(d)) {
        result.Message = "CPF deve ter 11 dígitos. (Apenas números)";
        return result;
    }
    // Eleven equal digits would satisfy the check-digit arithmetic, so they are rejected before
    // it.
    if (d.find_first_not_of(d[0]) == std::string::npos) {  // eleven equal digits
        result.Message = "CPF inválido !";
        return result;
    }
    result.ComputedDigits = TwoCheckDigits(std::string_view(d).substr(0, 9), 2, 11);
    if (result.ComputedDigits != std::string_view(d).substr(9, 2)) {
        result.Message = "CPF inválido.";
        // ComputedDigits stays filled on a mismatch even when ShowComputedDigits is off.
        if (options.ShowComputedDigits) result.Message += ".. Dígito calculado: " + result.ComputedDigits;
    }
    return result;
}

TDocumentCheckResult CheckCnpj(std::string_view normalized, TDocumentCheckOptions options) {
    TDocumentCheckResult result;
    const std::string d = options.AdjustLength ? LeftFillWithZeros(normalized, kCnpjLength)
                                               : std::string(normalized);
    if (d.size() != kCnpjLength || !IsAllDigits(d)) {
        result.Message = "CNPJ deve ter 14 dígitos. (Apenas números)";
        return result;
    }
    // Only the all-zero CNPJ is rejected up front; its check digits would compute as "00" and
    // pass. Other repeated digits go through the arithmetic.
    if (d.find_first_not_of('0') == std::string::npos) {
        result.Message = "CNPJ inválido.";
        return result;
    }
    // Weights cycle 2..9, so the twelve data digits use 2..9 and then 2..5 from the right.
    result.ComputedDigits = TwoCheckDigits(std::string_view(d).substr(0, 12), 2, 9);
    if (result.ComputedDigits != std::string_view(d).substr(12, 2)) {
        result.Message = "CNPJ inválido.";
        if (options.ShowComputedDigits) result.Message += ".. Digito calculado: " + result.ComputedDigits;
    }
    return result;
}


// ---- The other kinds ------------------------------------------------------------------

namespace {

// The commas at both ends let the first and last abbreviations match the ",XX," search; "EX" is
// accepted as well.
constexpr std::string_view kUfList = ",AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO,EX,";

TDocumentCheckResult Fails(std::string message) {
    TDocumentCheckResult result;
    result.Message = std::move(message);
    return result;
}

// Compares the written check digit with the computed one; on a mismatch the
// message, followed by `shownLabel` and the digit when asked for.
TDocumentCheckResult CompareDigit(char written, int computed, std::string_view message,
                                  std::string_view shownLabel, TDocumentCheckOptions options) {
    TDocumentCheckResult result;
    result.ComputedDigits = rtl::IntToStr(computed);
    if (written - '0' != computed) {
        result.Message = std::string(message);
        if (options.ShowComputedDigits) result.Message += std::string(shownLabel) + result.ComputedDigits;
    }
    return result;
}

// An inclusive span of eight-digit CEP texts and the state it belongs to. Some states own several
// spans.
struct TCepRange {
    const char* first;
    const char* last;
    const char* uf;
};

constexpr TCepRange kCepRanges[] = {
    {"01000000", "19999999", "SP"}, {"20000000", "28999999", "RJ"}, {"29000000", "29999999", "ES"},
    {"30000000", "39999999", "MG"}, {"40000000", "48999999", "BA"}, {"49000000", "49999999", "SE"},
    {"50000000", "56999999", "PE"}, {"57000000", "57999999", "AL"}, {"58000000", "58999999", "PB"},
    {"59000000", "59999999", "RN"}, {"60000000", "63999999", "CE"}, {"64000000", "64999999", "PI"},
    {"65000000", "65999999", "MA"}, {"66000000", "68899999", "PA"}, {"68900000", "68999999", "AP"},
    {"69000000", "69299999", "AM"}, {"69300000", "69399999", "RR"}, {"69400000", "69899999", "AM"},
    {"69900000", "69999999", "AC"}, {"70000000", "72799999", "DF"}, {"72800000", "72999999", "GO"},
    {"73000000", "73699999", "DF"}, {"73700000", "76799999", "GO"}, {"76800000", "76999999", "RO"},
    {"77000000", "77999999", "TO"}, {"78000000", "78899999", "MT"}, {"79000000", "79999999", "MS"},
    {"80000000", "87999999", "PR"}, {"88000000", "89999999", "SC"}, {"90000000", "99999999", "RS"},
};

}  // namespace

TDocumentCheckResult CheckUf(std::string_view normalized) {
    const std::string needle = "," + std::string(normalized) + ",";
    // The size test keeps a text like "AC,AL" from matching across two entries.
    if (normalized.size() != 2 || kUfList.find(needle) == std::string_view::npos)
        return Fails("UF inválido: " + std::string(normalized));
    return {};
}

TDocumentCheckResult CheckCheque(std::string_view normalized, TDocumentCheckOptions options) {
    // IsAllDigits rejects an empty text, so at least one character remains for the written digit.
    if (!IsAllDigits(normalized)) return Fails("Digite apenas os números do Cheque");
    const std::string_view data = normalized.substr(0, normalized.size() - 1);
    const int digit = ComputeMod11Digit(data, 2, 9).front() - '0';
    return CompareDigit(normalized.back(), digit, "Número de Cheque inválido.", ".. Dígito correto: ",
                        options);
}

TDocumentCheckResult CheckPis(std::string_view normalized, TDocumentCheckOptions options) {
    const std::string d = options.AdjustLength ? LeftFillWithZeros(normalized, 11) : std::string(normalized);
    if (d.size() != 11 || !IsAllDigits(d)) return Fails("PIS deve ter 11 dígitos. (Apenas números)");
    TOrqaCalcDigito calc;
    calc.Digits = d.substr(0, 10);
    // The weights are whatever TOrqaCalcDigito starts with, since only the formula is set here.
    calc.Formula = TDigitFormula::dfMod11Pis;
    calc.Calculate();
    return CompareDigit(d[10], calc.CheckDigit, "PIS inválido.", ".. Dígito calculado: ", options);
}

TDocumentCheckResult CheckCep(std::string_view normalized, std::string_view uf, TDocumentCheckOptions options) {
    const std::string trimmed = rtl::Trim(normalized);
    const std::string d = options.AdjustLength ? LeftFillWithZeros(trimmed, 8) : trimmed;
    if (d.size() != 8 || !IsAllDigits(d)) return Fails("CEP deve ter 8 dígitos. (Apenas números)");
    const std::string state = rtl::Trim(uf);
    if (!state.empty()) {
        TDocumentCheckResult ufCheck = CheckUf(state);
        if (!ufCheck.Message.empty()) return ufCheck;
    }
    // String comparison of equal-length digit texts orders them like numbers; "69350000" falls in
    // 69300000..69399999 (RR). With a state given, only that state's spans count. A CEP below
    // 01000000 matches no span.
    for (const TCepRange& range : kCepRanges)
        if (d >= range.first && d <= range.last && (state.empty() || state == range.uf)) return {};
    if (!state.empty()) return Fails("CEP inválido para " + state + " !");
    return Fails("CEP inválido !");
}

TDocumentCheckResult CheckPaymentCard(std::string_view normalized, TDocumentCheckOptions options) {
    if (!IsAllDigits(normalized)) return Fails("Cartão deve ter apenas Números");
    // From the check digit leftwards: the digit next to it weighs 2, the one
    // before it 1, and so on, whatever the card's length.
    int sum = 0;
    int weight = 2;
    // The post-decrement starts at the digit left of the check digit. For "79927398713" the sum is
    // 67, and (10 − 7) % 10 gives 3, the written digit.
    for (std::size_t i = normalized.size() - 1; i-- > 0;) {
        const int product = (normalized[i] - '0') * weight;
        sum += product / 10 + product % 10;
        weight = 3 - weight;
    }
    return CompareDigit(normalized.back(), (10 - sum % 10) % 10, "Numero do Cartão Inválido.",
                        ".. Dígito calculado: ", options);
}

TDocumentCheckResult CheckSuframa(std::string_view normalized, TDocumentCheckOptions options) {
    // Digits after the ninth are neither weighed nor compared.
    if (normalized.size() <= 8 || !IsAllDigits(normalized))
        return Fails("Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)");
    const int digit = ComputeMod11Digit(normalized.substr(0, 8), 2, 9).front() - '0';
    return CompareDigit(normalized[8], digit, "Número SUFRAMA inválido.", " Dígito calculado: ", options);
}

int GtinCheckDigit(std::string_view dataDigits) {
    // Padding to 13 lines every GTIN up so that the data digit next to the check digit weighs 3.
    // For "400638133393" the sum is 89, giving check digit 1.
    const std::string d = LeftFillWithZeros(dataDigits, 13);
    int sum = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const int digit = (d[i] >= '0' && d[i] <= '9') ? d[i] - '0' : 0;
        sum += digit * (i % 2 == 0 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

TDocumentCheckResult CheckGtin(std::string_view normalized, TDocumentCheckOptions options) {
    if (!IsAllDigits(normalized))
        return Fails("Código GTIN inválido, o código GTIN deve conter somente números.");
    const std::size_t n = normalized.size();
    // The last character is the written check digit, and the rest are its data.
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return Fails("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
    return CompareDigit(normalized.back(), GtinCheckDigit(normalized.substr(0, n - 1)),
                        "Código GTIN inválido.", " Dígito calculado: ", options);
}

TDocumentCheckResult CheckRenavam(std::string_view normalized, TDocumentCheckOptions options) {
    const std::string d = options.AdjustLength ? LeftFillWithZeros(normalized, 11) : std::string(normalized);
    if (d.size() != 11 || !IsAllDigits(d)) return Fails("RENAVAM deve ter 11 dígitos. (Apenas números)");
    constexpr std::string_view kWeights = "3298765432";
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i) sum += (d[i] - '0') * (kWeights[i] - '0');
    // The sum is weighed left to right with the fixed weights, and sum × 10 modulo 11 yields the
    // digit, 10 counting as 0.
    int digit = sum * 10 % 11;
    if (digit == 10) digit = 0;
    return CompareDigit(d[10], digit, "RENAVAM inválido.", ".. Dígito calculado: ", options);
}

TDocumentCheckResult CheckEmail(std::string_view text) {
    if (text.size() < 8) return Fails("e-mail não pode conter menos do que 8 caracteres!");
    static constexpr std::string_view kForbidden =
        "àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:\\|#$%&§!()][{}<>˜ˆ´ªº+¹²³";
    const std::size_t at = text.find('@');
    // The order of the conditions matters: front and back cannot be '@', so text[at - 1] and
    // text[at + 1] stay inside the text. The '.' may appear anywhere, not necessarily after '@'.
    const bool valid = at != std::string_view::npos && text.find('@', at + 1) == std::string_view::npos &&
                       text.find('.') != std::string_view::npos && text.front() != '.' &&
                       text.front() != '@' && text.back() != '.' && text.back() != '@' &&
                       text[at + 1] != '.' && text[at - 1] != '.' &&
                       text.find_first_of(kForbidden) == std::string_view::npos;
    return valid ? TDocumentCheckResult{} : Fails("e-mail inválido!");
}

TDocumentCheckResult CheckCnh(std::string_view normalized) {
    if (normalized.size() != 11 || !IsAllDigits(normalized))
        return Fails("C.N.H. deve ter 11 dígitos. (Apenas números)");
    if (normalized.find_first_not_of(normalized[0]) == std::string_view::npos)
        return Fails("C.N.H. não deve conter números repetidos !");
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i) {
        const int digit = normalized[static_cast<std::size_t>(i)] - '0';
        s1 += digit * (9 - i);
        s2 += digit * (i + 1);
    }
    const int r1 = s1 % 11;
    // A first remainder of 10 gives digit 0 and lowers the second remainder by 2, wrapping below
    // zero. For "123456789", s1 = 165 gives d1 0 and s2 = 285 gives remainder 10, so d2 0:
    // "12345678900".
    const int adjustment = r1 == 10 ? -2 : 0;
    const int d1 = r1 > 9 ? 0 : r1;
    int t = s2 % 11 + adjustment;
    if (t < 0) t += 11;
    const int d2 = t > 9 ? 0 : t;
    TDocumentCheckResult result;
    result.ComputedDigits = rtl::IntToStr(d1) + rtl::IntToStr(d2);
    if (normalized.substr(9) != result.ComputedDigits) result.Message = "C.N.H. Inválida !!";
    return result;
}

int ContingencyCheckDigit(std::string_view text, bool& ok) {
    static constexpr std::string_view kWeights = "43298765432987654329876543298765432";
    const std::string digits = ExtractDigits(text);
    // ok is true only for exactly 35 digits. With more, the first 35 are weighed; with fewer, the
    // result is 0.
    ok = digits.size() == kWeights.size();
    if (digits.size() < kWeights.size()) return 0;
    int sum = 0;
    for (size_t i = 0; i < kWeights.size(); ++i) sum += (digits[i] - '0') * (kWeights[i] - '0');
    const int rest = sum % 11;
    return rest <= 1 ? 0 : 11 - rest;
}

}  // namespace framework
