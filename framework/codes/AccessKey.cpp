#include "framework/codes/AccessKey.h"

#include <algorithm>
#include <array>
#include <random>

#include "framework/Util.h"
#include "framework/codes/CheckDigits.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "framework/codes/UfCodes.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

constexpr int kKeyDigits = 44;
constexpr int kKeyDigitsWithoutCheck = 43;

// Weights 2..9 repeating from the rightmost of 43 digits.
constexpr std::string_view kCheckDigitWeights = "4329876543298765432987654329876543298765432";

// A numeric code in 1..maxValue from a properly seeded generator.
int DrawNumericCode(int maxValue) {
    thread_local std::mt19937 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    return std::uniform_int_distribution<int>(1, maxValue)(engine);
}

int ResolveNumericCode(int numericCode, int number, int randomMax, bool zeroRule) {
    if (numericCode == kNumericCodeRandom) return DrawNumericCode(randomMax);
    if (numericCode == kNumericCodeDerived) return DeriveNumericCode(number);
    if (zeroRule && numericCode == kNumericCodeZero) return 0;
    return numericCode;
}

// A key part as exactly `width` digits. A negative value or one wider than its
// place has no such digits: cutting or signing it would give another key.
std::string KeyPart(std::int64_t value, int width) {
    std::int64_t limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    if (value < 0 || value >= limit)
        throw rtl::EConvertError("Campo da chave de acesso fora do intervalo: " +
                                 std::to_string(value));
    return ZeroPadNumber(value, width);
}

// The modulo-11 digit of the first 43 characters, each weighing its code
// less that of "0".
int WeightedCheckDigit(std::string_view characters) {
    int sum = 0;
    for (int p = 0; p < kKeyDigitsWithoutCheck; ++p)
        sum += (characters[p] - '0') * (kCheckDigitWeights[p] - '0');
    const int r = sum % 11;
    return (r == 0 || r == 1) ? 0 : 11 - r;
}

// Everything in front of the numeric code: prefix, cUF, YYMM, CNPJ, model,
// series and number.
std::string KeyHead(int cUF, rtl::TDateTime emissionDate, std::string_view issuerCnpj, int model,
                    int series, int number) {
    int year, month, day;
    rtl::DecodeDate(emissionDate, year, month, day);
    // The issuer as its element writes it: an 11-digit CPF then takes "000"
    // on the right, a longer number its first 14 characters.
    std::string cnpj = PaddedCnpjOrCpf(issuerCnpj) + std::string(14, '0');
    cnpj.resize(14);

    std::string key = "NFe";
    key += KeyPart(cUF, 2);
    key += ZeroPadNumber(year, 4).substr(2);
    key += ZeroPadNumber(month, 2);
    key += cnpj;
    key += KeyPart(model, 2);
    key += KeyPart(series, 3);
    key += KeyPart(number, 9);
    return key;
}

// The modulo-11 digit of the 43 characters after the prefix. A letter (of an
// alphanumeric CNPJ) weighs its character code less that of "0", as the
// national rule for such keys has it; a digit weighs its value.
void AppendCheckDigit(std::string& key) {
    const std::string_view body = std::string_view(key).substr(3);
    if (body.size() != kKeyDigitsWithoutCheck || !HoldsOnlyKeyCharacters(body)) throw rtl::EConvertError("Chave de acesso sem 43 dígitos: " + key);
    key += rtl::IntToStr(WeightedCheckDigit(body));
}

std::string KeyDigitsOrEmpty(std::string_view key) {
    std::string digits = ExtractDigits(key);
    return static_cast<int>(digits.size()) == kKeyDigits ? digits : std::string();
}

}  // namespace

std::string ZeroPadNumber(std::int64_t number, int width) {
    if (width <= 0) return {};
    std::string text = std::to_string(number);
    const auto w = static_cast<std::size_t>(width);
    if (text.size() < w) text.insert(0, w - text.size(), '0');
    return text.substr(text.size() - w);
}

bool IsValidYearMonth(std::string_view text) {
    if (text.size() != 4 || !IsAllDigits(text)) return false;
    const int month = (text[2] - '0') * 10 + (text[3] - '0');
    return month >= 1 && month <= 12;
}

namespace {

// Runs one key layout's builder and appends the check digit; a field outside
// its place's range gives false and an empty key.
template <class Build>
bool TryBuildKey(std::string& key, Build build) {
    try {
        std::string result = build();
        AppendCheckDigit(result);
        key = std::move(result);
        return true;
    } catch (const std::exception&) {
        key.clear();
        return false;
    }
}

}  // namespace

bool BuildAccessKey(std::string& key, int cUF, int numericCode, int model, int series,
                    int number, int emissionType, rtl::TDateTime emissionDate,
                    std::string_view issuerCnpj) {
    return TryBuildKey(key, [&] {
        const int code = ResolveNumericCode(numericCode, number, 99999998, true);
        return KeyHead(cUF, emissionDate, issuerCnpj, model, series, number) +
               KeyPart(emissionType, 1) + KeyPart(code, 8);
    });
}

bool BuildLegacyAccessKey(std::string& key, int cUF, int numericCode, int model, int series,
                          int number, rtl::TDateTime emissionDate,
                          std::string_view issuerCnpj) {
    return TryBuildKey(key, [&] {
        const int code = ResolveNumericCode(numericCode, number, 999999998, false);
        return KeyHead(cUF, emissionDate, issuerCnpj, model, series, number) + KeyPart(code, 9);
    });
}

bool HoldsOnlyKeyCharacters(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

bool ComputeAccessKeyCheckDigit(int& digit, std::string_view text) {
    digit = 0;
    const std::string digits = ExtractDigits(text);
    if (static_cast<int>(digits.size()) < kKeyDigitsWithoutCheck) return false;

    digit = WeightedCheckDigit(digits);
    return static_cast<int>(digits.size()) == kKeyDigitsWithoutCheck;
}

int DeriveNumericCode(int number) {
    const std::string unit = std::to_string(number);
    std::string s;
    for (int i = 0; i < 10; ++i) s += unit;
    for (int round = 0; round < 9; ++round) {
        int sum = 0;
        for (int i = 0; i < 9; ++i) sum += rtl::StrToInt(s.substr(i, 1)) * (i + 2);
        s.insert(0, std::to_string(sum % 11));
    }
    return rtl::StrToInt(s.substr(0, 8));
}

int NumericCodeFromKey(std::string_view key, double layoutVersion) {
    const std::string digits = ExtractDigits(key);
    const std::size_t start = layoutVersion >= 2 ? 35 : 34;  // zero-based
    const std::size_t width = layoutVersion >= 2 ? 8 : 9;
    if (digits.size() < start + width)
        throw rtl::EConvertError("'" + std::string(key) +
                                 "' não contém o código numérico de uma chave de acesso");
    return rtl::StrToInt(digits.substr(start, width));
}

int CheckDigitFromKey(std::string_view key) {
    return rtl::StrToInt(key.empty() ? key : key.substr(key.size() - 1));
}

bool IsValidAccessKey(std::string_view key) {
    try {
        const std::string digits = KeyDigitsOrEmpty(key);
        if (digits.empty()) return false;
        int digit = 0;
        if (!ComputeAccessKeyCheckDigit(digit, std::string_view(digits).substr(0, 43)))
            return false;
        if (digit != digits[43] - '0') return false;
        if (!IsValidUfCode(rtl::StrToInt(digits.substr(0, 2)))) return false;
        if (!IsValidYearMonth(std::string_view(digits).substr(2, 4))) return false;
        // The issuer's CNPJ; an individual issuer's CPF followed by three
        // zeros passes only when those 14 digits happen to form a CNPJ.
        return ValidateCnpjText(std::string_view(digits).substr(6, 14)).empty();
    } catch (const std::exception&) {
        return false;
    }
}

std::string ModelFromAccessKey(std::string_view key) {
    if (!IsValidAccessKey(key)) return {};
    return ExtractDigits(key).substr(20, 2);
}

int UfCodeFromAccessKey(std::string_view key) {
    return rtl::StrToIntDef(rtl::Copy(key, 1, 2), 0);
}

}  // namespace framework
