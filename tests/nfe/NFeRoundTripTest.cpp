// Read -> write -> read -> write: a document that loads is written the same
// way every time. Each file of the NF-e round-trip regression inputs is such
// a document, some with what the writer must show besides.
#include <gtest/gtest.h>

#include "nfe/OrqaNFe.h"
#include "tests/support/RoundTrip.h"

namespace nfe {
namespace {

TEST(NFeRoundTripTest, EveryRegressionInputIsAFixedPoint) {
    vxtest::ExpectEveryInputIsAFixedPoint<TOrqaNFe>("nfe_roundtrip");
}

const vxtest::WrittenCase kCases[] = {
    // The key and the element pad the issuer's digits by one rule.
    {"issuer-13-digits.xml",
     {"Id=\"NFe35160501122233300018550010000043211123456784\"", "<emit><CNPJ>01122233300018</CNPJ>"},
     {},
     "ID:C02/CNPJ(CNPJ) - Conteúdo inválido."},
    // Letters are kept where the text goes; the CNPJ check reports them.
    {"issuer-alphanumeric-cnpj.xml",
     {"Id=\"NFe351605XT9CDVWJ000172550010000043211123456788\"", "<emit><CNPJ>XT9CDVWJ000172</CNPJ>"},
     {"<CPF>"},
     "ID:C02/CNPJ(CNPJ) - Conteúdo inválido."},
    // No key: the Id read stays and the numeric code is no request for one.
    {"number-too-long-for-key.xml",
     {"Id=\"NFe35160511222333000181550010000043211123456785\"", "<cNF>00000000</cNF>"},
     {"Id=\"\"", "-2<"},
     "Erro ao gerar a chave da NFe!"},
    {"recipient-country-code-too-long.xml",
     {"<cPais>10580</cPais>"},
     {"<cPais>1058</cPais></enderDest>"},
     "ID:E14/cPais(Código do País) - Tamanho maior que o máximo permitido [10580]."},
    // Layout 1.x has no CRT: the regime cannot choose the ICMS group.
    {"simplified-regime-in-layout-1.xml", {"<ICMS00>"}, {"ICMSSN", "<CRT>"}, ""},
    {"street-number-with-no-break-space.xml", {"<nro>012</nro>"}, {"<xCpl"}, ""},
    // An ide read as a field leaves the numeric code absent: an authorised
    // document keeps its key and protocol, and the code is written as zeros.
    {"authorised-document-whose-ide-reads-as-a-field.xml",
     {"<cNF>00000000</cNF>", "Id=\"NFe35180834128745000152550010000476121675985748\"", "<nProt>135180553190074<"},
     {"-1<", "-2<"},
     "ID:B04/natOp(Descri\xE7\xE3o da Natureza da Opera\xE7\xE3o) - Nenhum valor informado."},
    // A registration without digits is not written as an empty element.
    {"recipient-registration-without-digits.xml", {"<indIEDest>9</indIEDest></dest>"}, {}, ""},
};

TEST(NFeRoundTripTest, EachInputIsWrittenAsItsCaseSays) {
    vxtest::ExpectWrittenAsTheCasesSay<TOrqaNFe>("nfe_roundtrip", kCases);
}

}  // namespace
}  // namespace nfe
