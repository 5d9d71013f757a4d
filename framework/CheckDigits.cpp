#include "framework/CheckDigits.h"

#include "framework/Util.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

constexpr int kCpfLength = 11;
constexpr int kCnpjLength = 14;

// The modulo-11 digit of `digits` with the weights first..last, as a character.
char Mod11Char(std::string_view digits, int firstWeight, int lastWeight) {
    return ComputeMod11Digit(digits, firstWeight, lastWeight).front();
}

std::string LeftFillWithZeros(std::string_view text, std::size_t length) {
    std::string result(text);
    if (result.size() < length) result.insert(0, length - result.size(), '0');
    return result;
}

// The two check digits of a number whose data digits are `data`: the second
// one is computed over the data followed by the first computed digit.
std::string TwoCheckDigits(std::string_view data, int firstWeight, int lastWeight) {
    std::string digits;
    digits += Mod11Char(data, firstWeight, lastWeight);
    digits += Mod11Char(std::string(data) + digits, firstWeight, lastWeight);
    return digits;
}

std::string ValidateWith(std::string_view text, std::string_view kindName,
                         TDocumentCheckResult (*rule)(std::string_view, TDocumentCheckOptions)) {
    const std::string normalized = NormalizeDocumentText(text);
    if (normalized.empty()) return MakeNativeText(std::string(kindName) + " não pode ser vazio.");
    return MakeNativeText(rule(normalized, {}).Message);
}

}  // namespace

// ---- TOrqaCalcDigito --------------------------------------------------------------

void TOrqaCalcDigito::Calculate() {
    const bool upwards = LastWeight >= FirstWeight;
    std::int64_t sum = 0;
    int weight = FirstWeight;
    for (auto it = Digits.rbegin(); it != Digits.rend(); ++it) {
        const int digit = (*it >= '0' && *it <= '9') ? *it - '0' : 0;
        std::int64_t product = static_cast<std::int64_t>(digit) * weight;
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
    return rtl::Trim(rtl::UpperCase(kept));
}

TDocumentCheckResult CheckCpf(std::string_view normalized, TDocumentCheckOptions options) {
    TDocumentCheckResult result;
    const std::string d = options.AdjustLength ? LeftFillWithZeros(normalized, kCpfLength)
                                               : std::string(normalized);
    if (d.size() != kCpfLength || !IsAllDigits(d)) {
        result.Message = "CPF deve ter 11 dígitos. (Apenas números)";
        return result;
    }
    if (d.find_first_not_of(d[0]) == std::string::npos) {  // eleven equal digits
        result.Message = "CPF inválido !";
        return result;
    }
    result.ComputedDigits = TwoCheckDigits(std::string_view(d).substr(0, 9), 2, 11);
    if (result.ComputedDigits != std::string_view(d).substr(9, 2)) {
        result.Message = "CPF inválido.";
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
    if (d.find_first_not_of('0') == std::string::npos) {
        result.Message = "CNPJ inválido.";
        return result;
    }
    result.ComputedDigits = TwoCheckDigits(std::string_view(d).substr(0, 12), 2, 9);
    if (result.ComputedDigits != std::string_view(d).substr(12, 2)) {
        result.Message = "CNPJ inválido.";
        if (options.ShowComputedDigits) result.Message += ".. Digito calculado: " + result.ComputedDigits;
    }
    return result;
}

std::string ValidateCpfText(std::string_view text) { return ValidateWith(text, "CPF", CheckCpf); }

std::string ValidateCnpjText(std::string_view text) { return ValidateWith(text, "CNPJ", CheckCnpj); }

int ContingencyCheckDigit(std::string_view text, bool& ok) {
    static constexpr std::string_view kWeights = "43298765432987654329876543298765432";
    const std::string digits = ExtractDigits(text);
    ok = digits.size() == kWeights.size();
    if (digits.size() < kWeights.size()) return 0;
    int sum = 0;
    for (size_t i = 0; i < kWeights.size(); ++i) sum += (digits[i] - '0') * (kWeights[i] - '0');
    const int rest = sum % 11;
    return rest <= 1 ? 0 : 11 - rest;
}

}  // namespace framework
