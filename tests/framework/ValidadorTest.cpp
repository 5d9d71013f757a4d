/*
 * Tests TOrqaValidador mainly through ValidateDocumentText. That function takes a document kind,
 * the text and an optional complement, such as the UF a CEP must belong to, and returns empty text
 * when the document is valid or an error message when it is not. TCase tables passed to
 * ExpectCases cover each kind's format, check-digit and range rules. The remaining tests use a
 * validator object directly: they set TipoDocto and the option fields, call SetDocumento and
 * Validar, then read ErrorMessage. They also cover empty-text messages, the computed digits shown
 * on request, the OnMsgErro event and RaiseExcept, and check that no kind accepts short or
 * overlong junk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/codes/Validador.h"
#include "rtl/Exceptions.h"

namespace framework {
namespace {

using K = TOrqaValTipoDocto;

// The complement defaults to empty, so most cases give three fields and only CEP cases name a UF.
struct TCase {
    K kind;
    const char* text;
    std::string expected;
    const char* complement = "";
};

// The failure message names the kind, shows the text in brackets so blanks are visible, and adds
// the complement.
void ExpectCases(const std::vector<TCase>& cases) {
    for (const TCase& c : cases)
        EXPECT_EQ(ValidateDocumentText(c.kind, c.text, c.complement), c.expected)
            << DocumentKindName(c.kind) << " [" << c.text << "] " << c.complement;
}

TEST(TOrqaValidador, UfChequePisAndCep) {
    // A UF is one abbreviation, upper-cased before it is checked, and EX is accepted. Cheque and
    // PIS ignore '.' and '-', but a blank inside the number is not ignored and is rejected. For a
    // CEP, a given UF is checked first, and then the CEP must fall in that state's range; a CEP
    // outside every range is rejected without a complement too.
    ExpectCases({
        {K::docUF, "SP", ""},
        {K::docUF, "EX", ""},
        {K::docUF, "sp", ""},  // upper-cased by the normalisation
        {K::docUF, "XX", "UF inválido: XX"},
        {K::docUF, "S", "UF inválido: S"},
        {K::docUF, "AC,AL", "UF inválido: AC,AL"},  // one entry of the list, never two
        {K::docUF, ",", "UF inválido: ,"},
        {K::docNumCheque, "12345679", ""},
        {K::docNumCheque, "1234567-9", ""},
        {K::docNumCheque, "12345678", "Número de Cheque inválido."},
        {K::docNumCheque, "0", ""},  // no other digits: the check digit is 0
        {K::docNumCheque, "1234 5679", "Digite apenas os números do Cheque"},
        {K::docPIS, "12056412545", ""},
        {K::docPIS, "120.56412.54-5", ""},
        {K::docPIS, "12056412546", "PIS inválido."},
        {K::docPIS, "1205641254", "PIS deve ter 11 dígitos. (Apenas números)"},
        {K::docPIS, "1205641254X", "PIS deve ter 11 dígitos. (Apenas números)"},
        {K::docCEP, "90010-000", "", "RS"},
        {K::docCEP, "90010000", ""},
        {K::docCEP, "90010000", "CEP inválido para SP !", "SP"},
        {K::docCEP, "90010000", "UF inválido: XX", "XX"},
        {K::docCEP, "01310100", "", "SP"},
        {K::docCEP, "69900000", "", "AC"},
        {K::docCEP, "73000000", "", "DF"},
        {K::docCEP, "72900000", "", "GO"},
        {K::docCEP, "00999999", "CEP inválido !"},     // below the first range
        {K::docCEP, "78900000", "CEP inválido !"},     // between MT and MS
        {K::docCEP, "78999999", "CEP inválido para MT !", "MT"},
        {K::docCEP, "9001000", "CEP deve ter 8 dígitos. (Apenas números)"},
        {K::docCEP, "9001000A", "CEP deve ter 8 dígitos. (Apenas números)"},
    });
}

TEST(TOrqaValidador, CardSuframaGtinRenavamAndCnh) {
    // SUFRAMA needs at least nine digits and checks the ninth. GTIN accepts only 8, 12, 13 or 14
    // digits. RENAVAM and CNH need exactly 11, and a CNH made of one repeated digit is refused
    // with its own message before its check digits are tested.
    ExpectCases({
        // The card schemes weigh from the check digit leftwards, whatever the
        // length: 15 and 13 digits as well as 16.
        {K::docCartaoCredito, "378282246310005", ""},
        {K::docCartaoCredito, "4222222222222", ""},
        {K::docCartaoCredito, "4111111111111111", ""},
        {K::docCartaoCredito, "5555555555554444", ""},
        {K::docCartaoCredito, "4111111111111112", "Numero do Cartão Inválido."},
        {K::docCartaoCredito, "378282246310006", "Numero do Cartão Inválido."},
        {K::docCartaoCredito, "0", ""},
        {K::docCartaoCredito, "4111 1111", "Cartão deve ter apenas Números"},
        {K::docSuframa, "123456789", ""},
        {K::docSuframa, "1234567890", ""},  // the digits after the ninth are free
        {K::docSuframa, "123456780", "Número SUFRAMA inválido."},
        {K::docSuframa, "12345678", "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
        {K::docSuframa, "12345678A", "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
        {K::docGTIN, "96385074", ""},
        {K::docGTIN, "036000291452", ""},
        {K::docGTIN, "7891000315507", ""},
        {K::docGTIN, "17891000315504", ""},
        {K::docGTIN, "7891000315508", "Código GTIN inválido."},
        {K::docGTIN, "96385075", "Código GTIN inválido."},
        {K::docGTIN, "789100031550", "Código GTIN inválido."},  // a 13-digit code cut to 12
        {K::docGTIN, "789100031", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
        {K::docGTIN, "SEM GTIN", "Código GTIN inválido, o código GTIN deve conter somente números."},
        {K::docRenavam, "00639884962", ""},
        {K::docRenavam, "00639884965", "RENAVAM inválido."},
        {K::docRenavam, "639884964", "RENAVAM deve ter 11 dígitos. (Apenas números)"},
        {K::docCNH, "12345678900", ""},
        {K::docCNH, "10000000108", ""},  // first remainder 10: the second digit loses 2
        {K::docCNH, "10000000100", "C.N.H. Inválida !!"},
        {K::docCNH, "11111111111", "C.N.H. não deve conter números repetidos !"},
        {K::docCNH, "1234567890", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
    });
}

TEST(TOrqaValidador, Email) {
    // Text shorter than 8 characters, blanks counted, gets the short-text message. Otherwise the
    // address needs a single '@' with text on both sides and a dot in the domain, with no dot
    // beside '@' or at either end. '+', parentheses and accented letters are refused.
    const std::string shortText = "e-mail não pode conter menos do que 8 caracteres!";
    const std::string invalid = "e-mail inválido!";
    ExpectCases({
        {K::docEmail, "ab@cd.com", ""},
        {K::docEmail, "joao.silva@empresa.com.br", ""},
        {K::docEmail, "  a@b.com ", ""},  // the length counts the text as given, blanks too
        {K::docEmail, "a@b.com", shortText},
        {K::docEmail, "ab@.cd.com", invalid},
        {K::docEmail, "ab.@cd.com", invalid},
        {K::docEmail, "ab@cd@e.com", invalid},
        {K::docEmail, "abcd.efgh", invalid},
        {K::docEmail, ".ab@cd.com", invalid},
        {K::docEmail, "ab@cd.com.", invalid},
        {K::docEmail, "@abcd.com", invalid},
        {K::docEmail, "abcd.com@", invalid},
        {K::docEmail, "joão@cd.com", invalid},
        {K::docEmail, "ab(c)@cd.com", invalid},
        {K::docEmail, "ab+c@cd.com", invalid},
        {K::docEmail, "abcdefgh@cdcom", invalid},
    });
}

TEST(TOrqaValidador, EmptyTextNamesTheKind) {
    const struct {
        K kind;
        const char* name;
    } kinds[] = {
        {K::docCPF, "CPF"}, {K::docCNPJ, "CNPJ"}, {K::docUF, "UF"}, {K::docInscEst, "Inscrição Estadual"},
        {K::docNumCheque, "Número de Cheque"}, {K::docPIS, "PIS"}, {K::docCEP, "CEP"},
        {K::docCartaoCredito, "Número de Cartão"}, {K::docSuframa, "SUFRAMA"}, {K::docGTIN, "GTIN"},
        {K::docRenavam, "Renavam"}, {K::docEmail, "E-Mail"}, {K::docCNH, "Carteira Nacional de Habilitação"},
    };
    for (const auto& k : kinds) {
        // Three blanks count as empty, so the text is trimmed before the emptiness check; with
        // PermiteVazio set, a blank document passes for every kind listed.
        EXPECT_EQ(ValidateDocumentText(k.kind, "   "), std::string(k.name) + " não pode ser vazio.");
        TOrqaValidador v;
        v.TipoDocto = k.kind;
        v.PermiteVazio = true;
        v.SetDocumento(" ");
        EXPECT_TRUE(v.Validar()) << k.name;
    }
    // A value outside the listed kinds is named with the generic word.
    EXPECT_EQ(DocumentKindName(static_cast<K>(99)), "Documento");
}

TEST(TOrqaValidador, ComputedDigitsWhenAsked) {
    const struct {
        K kind;
        const char* text;
        const char* expected;
    } cases[] = {
        {K::docCPF, "52998224726", "CPF inválido... Dígito calculado: 25"},
        {K::docCNPJ, "11222333000182", "CNPJ inválido... Digito calculado: 81"},
        {K::docNumCheque, "12345678", "Número de Cheque inválido... Dígito correto: 9"},
        {K::docPIS, "12056412546", "PIS inválido... Dígito calculado: 5"},
        {K::docCartaoCredito, "378282246310006", "Numero do Cartão Inválido... Dígito calculado: 5"},
        {K::docSuframa, "123456780", "Número SUFRAMA inválido. Dígito calculado: 9"},
        {K::docGTIN, "7891000315508", "Código GTIN inválido. Dígito calculado: 7"},
        {K::docRenavam, "00639884965", "RENAVAM inválido... Dígito calculado: 2"},
    };
    for (const auto& c : cases) {
        TOrqaValidador v;
        v.TipoDocto = c.kind;
        // With ExibeDigitoCorreto set, the failure message includes the computed check digit, or
        // both digits for CPF and CNPJ.
        v.ExibeDigitoCorreto = true;
        v.SetDocumento(c.text);
        EXPECT_FALSE(v.Validar());
        EXPECT_EQ(v.ErrorMessage(), c.expected);
    }
}

TEST(TOrqaValidador, SettingsEventAndRaise) {
    // A fresh validator checks a CPF with '.', '/' and '-' ignored, and ErrorMessage says Validar
    // has not run until it is called.
    TOrqaValidador v;
    EXPECT_EQ(v.TipoDocto, K::docCPF);
    EXPECT_EQ(v.IgnorarChar, "./-");
    v.SetDocumento("123.456.797");
    EXPECT_EQ(v.ErrorMessage(), "Função Validar não foi chamada");
    // NormalizedDocument shows the ignored characters already removed before Validar runs.
    EXPECT_EQ(v.NormalizedDocument(), "123456797");
    EXPECT_FALSE(v.Validar());
    v.AjustarTamanho = true;  // the CPF lost its two leading zeros
    // AjustarTamanho pads the nine digits with leading zeros to the CPF's 11, and that padded
    // number passes.
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.ErrorMessage(), "");

    std::vector<std::string> fired;
    // OnMsgErro receives each failure message; a CPF made of one repeated digit fails with the
    // plain message.
    v.OnMsgErro = [&fired](const std::string& message) { fired.push_back(message); };
    v.SetDocumento("11111111111");
    EXPECT_FALSE(v.Validar());
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], "CPF inválido !");

    // With RaiseExcept set, Validar throws rtl::Exception carrying the error message instead of
    // returning false.
    v.RaiseExcept = true;
    try {
        v.Validar();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "CPF inválido !");
    }
    EXPECT_EQ(fired.size(), 2u);  // the event fires before the raise

    // Other ignored characters; blanks inside are never ignored.
    TOrqaValidador w;
    // Setting IgnorarChar replaces the default set, so the dots and the dash then count against
    // the CPF.
    w.IgnorarChar = " ";
    w.SetDocumento("529 982 247 25");
    EXPECT_TRUE(w.Validar());
    w.SetDocumento("529.982.247-25");
    EXPECT_FALSE(w.Validar());
}

// No rule reads outside its text, whatever its length.
TEST(TOrqaValidador, EveryKindAnswersForShortAndLongTexts) {
    // None of these is a valid number of any kind.
    const char* texts[] = {"9", "P", "@", ".", "1@", "12", "A1234567890123456789012345678901234567890"};
    // Each integer from 0 to docCNH is cast to a kind, and each text is tried with no complement
    // and with three UFs.
    for (int kind = 0; kind <= static_cast<int>(K::docCNH); ++kind)
        for (const char* text : texts)
            for (const char* complement : {"", "SP", "BA", "MT"}) {
                const std::string message = ValidateDocumentText(static_cast<K>(kind), text, complement);
                EXPECT_FALSE(message.empty()) << kind << " " << text;
            }
}

}  // namespace
}  // namespace framework
