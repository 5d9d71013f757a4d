#include <gtest/gtest.h>

#include "framework/codes/CheckDigits.h"

namespace framework {
namespace {

using F = TDigitFormula;

TEST(TOrqaCalcDigito, WeightedSums) {
    const struct {
        const char* digits;
        int first, last;
        F formula;
        int sum, remainder, digit;
    } cases[] = {
        // From the right: 8x2 + 7x3 + ... + 1x9.
        {"12345678", 2, 9, F::dfMod11, 156, 2, 9},
        // Ten digits: the weights start again at 2 after 9.
        {"1111111111", 2, 9, F::dfMod11, 49, 5, 6},
        // Downwards: 9, 8, ..., 2, then 9 again.
        {"1111111111", 9, 2, F::dfMod11, 61, 6, 5},
        {"111", 9, 2, F::dfMod11, 24, 2, 9},
        // A non-digit counts as 0 but still takes its weight.
        {"1a1", 2, 9, F::dfMod11, 6, 6, 5},
        // Remainders 0 and 1 give the digit 0.
        {"31", 2, 9, F::dfMod11, 11, 0, 0},
        {"6", 2, 9, F::dfMod11, 12, 1, 0},
        {"", 2, 9, F::dfMod11, 0, 0, 0},
        {"12345678", 2, 9, F::dfMod11Pis, 156, 2, 9},
        // Modulo 10: 9x2 = 18 counts as 1 + 8.
        {"79", 2, 1, F::dfMod10, 16, 6, 4},
        {"19", 2, 1, F::dfMod10, 10, 0, 0},
    };
    for (const auto& c : cases) {
        TOrqaCalcDigito calc;
        calc.Digits = c.digits;
        calc.FirstWeight = c.first;
        calc.LastWeight = c.last;
        calc.Formula = c.formula;
        calc.Calculate();
        EXPECT_EQ(calc.Sum, c.sum) << c.digits << " " << c.first << ".." << c.last;
        EXPECT_EQ(calc.Remainder, c.remainder) << c.digits << " " << c.first << ".." << c.last;
        EXPECT_EQ(calc.CheckDigit, c.digit) << c.digits << " " << c.first << ".." << c.last;
    }
}

TEST(TOrqaCalcDigito, StartsWithAndResetsToWeightsTwoToNine) {
    TOrqaCalcDigito calc;
    EXPECT_EQ(calc.FirstWeight, 2);
    EXPECT_EQ(calc.LastWeight, 9);
    EXPECT_EQ(calc.Formula, F::dfMod11);
    EXPECT_EQ(calc.CheckDigit, 0);
    calc.FirstWeight = 1;
    calc.LastWeight = 18;
    calc.Formula = F::dfMod10;
    calc.ResetWeights();
    EXPECT_EQ(calc.FirstWeight, 2);
    EXPECT_EQ(calc.LastWeight, 9);
    EXPECT_EQ(calc.Formula, F::dfMod11);
}

TEST(ComputeMod11Digit, Cases) {
    const struct {
        const char* digits;
        int first, last;
        const char* expected;
    } cases[] = {
        {"12345678", 2, 9, "9"},
        // The access key's check digit is the same modulo 11 over 43 digits.
        {"3518083412874500015255001000047612167598574", 2, 9, "8"},
        // Weights 1..18: the leftmost of eighteen digits weighs 18, the rightmost 1.
        {"100000000000000000", 1, 18, "4"},
        {"000000000000000001", 1, 18, "0"},
        {"000000000000000002", 1, 18, "9"},
        {"", 2, 9, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeMod11Digit(c.digits, c.first, c.last), c.expected) << c.digits;
}

TEST(NormalizeDocumentText, DropsIgnoredCharactersAndTrims) {
    EXPECT_EQ(NormalizeDocumentText(" 529.982.247-25 "), "52998224725");
    EXPECT_EQ(NormalizeDocumentText("11.222.333/0001-81"), "11222333000181");
    EXPECT_EQ(NormalizeDocumentText("529 982"), "529 982");  // inner blanks stay
    EXPECT_EQ(NormalizeDocumentText("ab.c"), "ABC");
    EXPECT_EQ(NormalizeDocumentText("1.2", ""), "1.2");
}

TEST(ValidateCpfText, Cases) {
    const std::string length = "CPF deve ter 11 dígitos. (Apenas números)";
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"52998224725", ""},
        {"529.982.247-25", ""},
        {" 529.982.247-25 ", ""},
        {"012.345.678-90", ""},
        {"52998224726", "CPF inválido."},  // second check digit wrong
        {"52998224735", "CPF inválido."},  // first check digit wrong
        {"11111111111", "CPF inválido !"},
        {"00000000000", "CPF inválido !"},
        {"99999999999", "CPF inválido !"},
        {"1234567890", length},            // 10 digits: no filling
        {"529982247250", length},
        {"529 982 247 25", length},        // blanks inside are not ignored
        {"5299822472X", length},
        {"", "CPF não pode ser vazio."},
        {"   ", "CPF não pode ser vazio."},
        {"..-", "CPF não pode ser vazio."},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateCpfText(c.text), c.expected) << c.text;
}

TEST(CheckCpf, FillingAndComputedDigits) {
    // A CPF that lost its leading zero is accepted only when filling is asked for.
    EXPECT_EQ(CheckCpf("1234567890").Message, "CPF deve ter 11 dígitos. (Apenas números)");
    EXPECT_EQ(CheckCpf("1234567890", {.AdjustLength = true}).Message, "");
    EXPECT_EQ(CheckCpf("123456797", {.AdjustLength = true}).Message, "");

    const TDocumentCheckResult shown = CheckCpf("52998224726", {.ShowComputedDigits = true});
    EXPECT_EQ(shown.Message, "CPF inválido... Dígito calculado: 25");
    EXPECT_EQ(shown.ComputedDigits, "25");
    // The second digit is computed over the computed first one, not over the
    // first digit as written.
    EXPECT_EQ(CheckCpf("52998224735", {.ShowComputedDigits = true}).Message,
              "CPF inválido... Dígito calculado: 25");
    EXPECT_EQ(CheckCpf("52998224725").ComputedDigits, "25");
    // Equal digits are refused before any digit is computed.
    const TDocumentCheckResult equal = CheckCpf("22222222222", {.ShowComputedDigits = true});
    EXPECT_EQ(equal.Message, "CPF inválido !");
    EXPECT_EQ(equal.ComputedDigits, "");
}

TEST(ValidateCnpjText, Cases) {
    const std::string length = "CNPJ deve ter 14 dígitos. (Apenas números)";
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"11222333000181", ""},
        {"11.222.333/0001-81", ""},
        {"34.128.745/0001-52", ""},
        {"00222333000165", ""},
        {"11222333000182", "CNPJ inválido."},
        {"11222333000191", "CNPJ inválido."},
        {"00000000000000", "CNPJ inválido."},
        {"1122233300018", length},   // 13 digits: no filling
        {"112223330001810", length},
        {"11 222 333 0001 81", length},
        {"11.222.333/0001-8X", length},
        {"", "CNPJ não pode ser vazio."},
        {" / ", "CNPJ não pode ser vazio."},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateCnpjText(c.text), c.expected) << c.text;
}

TEST(CheckCnpj, FillingAndComputedDigits) {
    EXPECT_EQ(CheckCnpj("222333000165", {.AdjustLength = true}).Message, "");
    EXPECT_EQ(CheckCnpj("222333000165").Message, "CNPJ deve ter 14 dígitos. (Apenas números)");
    // Filling a zero gives fourteen zeros.
    EXPECT_EQ(CheckCnpj("0", {.AdjustLength = true, .ShowComputedDigits = true}).Message,
              "CNPJ inválido.");

    const TDocumentCheckResult shown = CheckCnpj("11222333000182", {.ShowComputedDigits = true});
    EXPECT_EQ(shown.Message, "CNPJ inválido... Digito calculado: 81");
    EXPECT_EQ(shown.ComputedDigits, "81");
    EXPECT_EQ(CheckCnpj("11222333000191", {.ShowComputedDigits = true}).Message,
              "CNPJ inválido... Digito calculado: 81");
}

}  // namespace
}  // namespace framework
