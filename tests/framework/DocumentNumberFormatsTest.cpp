/*
 * A parameterised test over kCases, where each case pairs a lambda calling one formatter with the
 * text it must produce. The instantiation names each generated test after its case, so a failure
 * shows which form broke. The cases cover CPF, numeric and alphanumeric CNPJ, the CNPJ-or-CPF
 * choice, CEP, phone numbers and digit masks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/codes/DocumentNumberFormats.h"

namespace framework {
namespace {

struct FormatCase {
    const char* name;
    // Deferred in a lambda so that each formatter call runs inside its own test.
    std::function<std::string()> format;
    const char* expected;
};

class DocumentNumberFormatsTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DocumentNumberFormatsTest, PrintsTheNumberInItsForm)
{
    EXPECT_EQ(GetParam().format(), GetParam().expected);
}

// Short input is filled with zeros on the left and extra digits are cut: "1234567890" gives
// "012.345.678-90". Letters in a CNPJ are upper-cased. FormatCnpjOrCpf leaves 13 or 15 digits as
// given and takes letters only with valid check digits. A CEP of five digits gets "-000", while
// seven digits are left-filled to eight. A mask fills missing places with 0 from the left and
// drops leading extras: "123" in "(**)" gives "(23)".
const FormatCase kCases[] = {
    {"CpfAlreadyFormatted", [] { return FormatCpf("123.456.789-09"); }, "123.456.789-09"},
    {"CpfShortIsLeftFilled", [] { return FormatCpf("1234567890"); }, "012.345.678-90"},
    {"CpfLongKeepsFirstEleven", [] { return FormatCpf("123456789012"); }, "123.456.789-01"},
    {"CpfWithoutDigits", [] { return FormatCpf("abc"); }, "000.000.000-00"},
    {"Cnpj", [] { return FormatCnpj("11222333000181"); }, "11.222.333/0001-81"},
    {"CnpjWithoutDigits", [] { return FormatCnpj(""); }, "00.000.000/0000-00"},
    {"AlphanumericCnpj", [] { return FormatCnpj("lwndt383000182"); }, "LW.NDT.383/0001-82"},
    {"EitherAlphanumericCnpj", [] { return FormatCnpjOrCpf("12.ABC.345/01DE-35"); }, "12.ABC.345/01DE-35"},
    {"LettersWithoutCheckDigitsAreNoCnpj", [] { return FormatCnpjOrCpf("n. 123.456.789-09"); }, "123.456.789-09"},
    {"EitherFourteenDigits", [] { return FormatCnpjOrCpf("11.222.333/0001-81"); }, "11.222.333/0001-81"},
    {"EitherThirteenDigitsWhole", [] { return FormatCnpjOrCpf("1234567890123"); }, "1234567890123"},
    {"EitherFifteenDigitsWhole", [] { return FormatCnpjOrCpf("112223330001812"); }, "112223330001812"},
    {"EitherElevenDigits", [] { return FormatCnpjOrCpf("12345678909"); }, "123.456.789-09"},
    {"EitherWithoutDigits", [] { return FormatCnpjOrCpf(" - "); }, ""},
    {"CepFiveDigits", [] { return FormatCep("93800"); }, "93800-000"},
    {"CepThreeDigits", [] { return FormatCep("938"); }, "00938-000"},
    {"CepSevenDigits", [] { return FormatCep("1234567"); }, "01234-567"},
    {"CepNineDigits", [] { return FormatCep("123456789"); }, "12345-678"},
    {"CepEmpty", [] { return FormatCep(""); }, "00000-000"},
    {"CepFromInteger", [] { return FormatCepFromInteger(1310100); }, "01310-100"},
    {"PhoneWithAreaCodeInNumber", [] { return FormatPhoneNumber("(51) 3333-4444", ""); }, "(51)3333-4444"},
    {"PhoneAreaCodeApart", [] { return FormatPhoneNumber("3333-4444", "51"); }, "(51)3333-4444"},
    {"PhoneTollFree", [] { return FormatPhoneNumber("0800 123 4567", ""); }, "0800-123-4567"},
    {"PhoneCountryAndTrunkZero", [] { return FormatPhoneNumber("+55 (051) 93333-4444", ""); }, "+55(51)93333-4444"},
    {"PhoneEightDigits", [] { return FormatPhoneNumber("33334444", ""); }, "3333-4444"},
    {"PhoneNineDigits", [] { return FormatPhoneNumber("933334444", ""); }, "93333-4444"},
    {"PhoneMobileWithArea", [] { return FormatPhoneNumber("51933334444", ""); }, "(51)93333-4444"},
    {"PhoneTwelveDigits", [] { return FormatPhoneNumber("555133334444", ""); }, "+55(51)3333-4444"},
    {"PhoneEmpty", [] { return FormatPhoneNumber("", "51"); }, ""},
    {"MaskTwoDigits", [] { return ApplyDigitMask("12", "(**)"); }, "(12)"},
    {"MaskMissingDigit", [] { return ApplyDigitMask("1", "(**)"); }, "(01)"},
    {"MaskSurplusDigit", [] { return ApplyDigitMask("123", "(**)"); }, "(23)"},
    {"MaskTrimsBlanks", [] { return ApplyDigitMask(" 12 ", "**-*"); }, "01-2"},
};

// The name lambda gives each test its case name, so names must stay unique and use only letters
// and digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Forms, DocumentNumberFormatsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework
