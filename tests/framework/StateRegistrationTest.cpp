/*
 * Checks ValidateStateRegistration, which returns an empty string for a valid registration and a
 * message otherwise, and the TOrqaValidador built on it. Each valid sample is checked, then a copy
 * with its last digit changed must fail with a message that starts with its state's prefix. The
 * message test fixes the exact texts for the exemption word, a missing or unknown UF, length,
 * fixed-digit rules and invalid characters. TOrqaValidador options such as AjustarTamanho and
 * ExibeDigitoCorreto stay set across calls on the same object, so the order of steps in that test
 * matters.
 */
#include <gtest/gtest.h>

#include "framework/codes/CodeChecks.h"
#include "framework/codes/StateRegistration.h"
#include "framework/codes/Validador.h"

namespace framework {
namespace {

// The last digit of a registration changed to the next one: a wrong check digit.
std::string WithWrongLastDigit(std::string text) {
    // The text must not be empty; every sample ends in a digit, so formatted samples work too.
    char& last = text.back();
    // '9' wraps to '0' so the result stays a digit: "240000048" becomes "240000049".
    last = last == '9' ? '0' : static_cast<char>(last + 1);
    return text;
}

// For every state, registrations from the state's published examples and
// from the issuers and recipients of the sample files.
TEST(StateRegistration, ValidNumbersOfEveryStateAndTheirWrongDigits) {
    // Some states take more than one length: BA has 8 and 9 digits, MT 9 and 11, RN 9 and 10, TO 9
    // and 11, RO 9 and 14. The formatted AC sample shows that punctuation is accepted.
    const struct {
        const char* uf;
        const char* ie;
    } cases[] = {
        {"AC", "0100482300112"}, {"AC", "01.004.823/001-12"}, {"AL", "240000048"},
        {"AP", "030123459"},     {"AM", "999999990"},         {"BA", "12345663"},
        {"BA", "100000306"},     {"CE", "060000015"},         {"DF", "0730000100109"},
        {"ES", "999999990"},
        {"GO", "109876547"},     {"MA", "120000385"},         {"MT", "00130000019"},
        {"MT", "136268870"},     {"MT", "131952927"},         {"MS", "283115947"},
        {"MG", "0623079040081"}, {"MG", "5462681890178"},     {"PA", "159999995"},
        {"PA", "151889465"},     {"PA", "151198446"},         {"PB", "160000017"},
        {"PR", "1234567850"},    {"PR", "3010264714"},        {"PR", "9032000301"},
        {"PR", "9045932653"},    {"PR", "9077361720"},        {"PE", "18100100000049"},
        {"PE", "032141840"},     {"PE", "306412330"},         {"PI", "193016567"},
        {"RJ", "99999993"},      {"RN", "200400401"},         {"RN", "2000400400"},
        {"RN", "205015425"},     {"RS", "2243658792"},        {"RS", "0018000762"},
        {"RO", "101625213"},         {"RO", "00000000625213"},
        {"RR", "240066281"},     {"SC", "251040852"},         {"SC", "251079554"},
        {"SC", "250745615"},     {"SP", "110042490114"},      {"SP", "803879214167"},
        {"SP", "125747467409"},  {"SP", "260205835115"},      {"SP", "112006603110"},
        {"SP", "078016350838"},  {"SE", "271234563"},         {"TO", "29010227836"},
        {"TO", "290227836"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidateStateRegistration(c.ie, c.uf), "") << c.uf << " " << c.ie;
        const std::string wrong = WithWrongLastDigit(c.ie);
        const std::string message = ValidateStateRegistration(wrong, c.uf);
        // rfind with position 0 tests for a prefix; only the prefix is compared because the reason
        // after it differs by state.
        EXPECT_EQ(message.rfind("Insc.Estadual inválida para " + std::string(c.uf) + " ", 0), 0u)
            << c.uf << " " << wrong << ": " << message;
    }
}

TEST(StateRegistration, RuralProducerOfSaoPaulo) {
    // The check digit stands in the tenth position; the last three are free.
    EXPECT_EQ(ValidateStateRegistration("P011004243002", "SP"), "");
    EXPECT_EQ(ValidateStateRegistration("P-01100424.3/002", "SP"), "");
    // Changing one of the three free digits leaves the registration valid, while changing the
    // tenth character fails.
    EXPECT_EQ(ValidateStateRegistration("P011004243009", "SP"), "");
    EXPECT_EQ(ValidateStateRegistration("P011004244002", "SP"),
              "Insc.Estadual inválida para SP Dígito verificador inválido.");
    // Only São Paulo knows the letter.
    EXPECT_EQ(ValidateStateRegistration("P01100424", "RJ"),
              "Insc.Estadual inválida para RJ Tamanho Inválido");
    EXPECT_EQ(ValidateStateRegistration("P0110042", "RJ"),
              "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 ");
}

// "ISENTO" passes in any case and with surrounding spaces, whatever the UF, even an empty one. A
// lower-case UF is rejected, and EX has no valid length at all. A letter anywhere, or a single
// character, gives the character message before any length check. The fixed-digit messages end in
// a space.
TEST(StateRegistration, Messages) {
    const struct {
        const char* ie;
        const char* uf;
        std::string expected;
    } cases[] = {
        {"ISENTO", "SP", ""},
        {"isento", "", ""},
        {" Isento ", "EX", ""},
        {"123456789", "", "Informe a UF no campo Complemento"},
        {"123456789", "XX", "UF inválido: XX"},
        {"123456789", "sp", "UF inválido: sp"},
        {"123456789", "EX", "Insc.Estadual inválida para EX Tamanho Inválido"},
        {"0100482300", "AC", "Insc.Estadual inválida para AC Tamanho Inválido"},
        {"29999999", "RJ", "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 "},
        {"1234A6789", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"A23456789", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"7", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"P", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"120000386", "MA", "Insc.Estadual inválida para MA Dígito verificador inválido."},
        {"130000385", "MA", "Insc.Estadual inválida para MA Dígito 2 deveria ser 2 "},
        {"5999999999", "RS", "Insc.Estadual inválida para RS Dígito 1 deveria ser 0-4 "},
        {"123456789012345", "SP", "Insc.Estadual inválida para SP Tamanho Inválido"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateStateRegistration(c.ie, c.uf), c.expected) << c.uf << " " << c.ie;
}

TEST(StateRegistration, LeftFillsAndComputedDigit) {
    TOrqaValidador v;
    v.TipoDocto = TOrqaValTipoDocto::docInscEst;
    v.SetComplemento("MT");
    // The nine digits are normalized to eleven by leading zeros before checking.
    v.SetDocumento("136268870");  // nine digits, checked in the eleven-digit form
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.NormalizedDocument(), "00136268870");

    // Bahia: an eight-digit number is read with a leading zero, so its modulus
    // follows its first digit.
    v.SetComplemento("BA");
    v.SetDocumento("12345663");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.NormalizedDocument(), "012345663");

    // Filling to the state's length on request.
    v.SetComplemento("RS");
    v.SetDocumento("18000762");
    // Eight digits fail RS until AjustarTamanho fills them to ten.
    EXPECT_FALSE(v.Validar());
    v.AjustarTamanho = true;
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.NormalizedDocument(), "0018000762");
    // With no layout for the state, filling empties the text.
    v.SetComplemento("EX");
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.ErrorMessage(), "Insc.Estadual inválida para EX Tamanho Inválido");

    v.AjustarTamanho = false;
    // ExibeDigitoCorreto adds the computed digit to the message and to ComputedDigits; the valid
    // form of this number ends in 2.
    v.ExibeDigitoCorreto = true;
    v.SetComplemento("SC");
    v.SetDocumento("251040853");
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.ErrorMessage(), "Insc.Estadual inválida para SC Dígito verificador inválido... Calculado: 2");
    EXPECT_EQ(v.ComputedDigits(), "2");
}

TEST(StateRegistration, SpecialRangesOfAmapaAndGoias) {
    // Amapá: three ranges with their own additions; Goiás: a range where a
    // result of 10 gives 1.
    EXPECT_EQ(ValidateStateRegistration("030170011", "AP"), "");  // 5 + 4 added, 11 -> 1
    // This number lies in another Amapá range, and its last digit does not match.
    EXPECT_EQ(ValidateStateRegistration("030190230", "AP"), "Insc.Estadual inválida para AP Dígito verificador inválido.");
    EXPECT_EQ(ValidateStateRegistration("101031051", "GO"), "");
    EXPECT_EQ(ValidateStateRegistration("109876547", "GO"), "");
}

}  // namespace
}  // namespace framework
