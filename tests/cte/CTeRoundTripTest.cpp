// Read -> write -> read -> write: a CT-e that loads is written the same way
// every time. Each file of the CT-e round-trip regression inputs is such a
// document, some with what the writer must show besides.
#include <gtest/gtest.h>

#include "cte/OrqaCTe.h"
#include "tests/support/RoundTrip.h"

namespace cte {
namespace {

TEST(CTeRoundTripTest, EveryRegressionInputIsAFixedPoint) {
    vxtest::ExpectEveryInputIsAFixedPoint<TOrqaCTe>("cte_roundtrip");
}

const vxtest::WrittenCase kCases[] = {
    // The root follows the document read; its model number is reported.
    {"model-67-under-cte-root.xml", {"<CTe xmlns=", "<rodo>"}, {"<CTeOS", "<rodoOS>"},
     "ID:#010/mod(Modelo) - Conteúdo inválido."},
    // A model without a version is a 2.00 document, its forPag and road group
    // included.
    {"layout-version-zero.xml", {"<infCte versao=\"2.00\"", "<forPag>", "<toma03>"}, {"<toma3>"},
     "ID:#03/dPrev(Data prevista de entrega) - Nenhum valor informado."},
    // 3.00 and later: written as 3.00, as the reader reads it.
    {"layout-version-8.xml", {"<infCte versao=\"3.00\"", "<toma3>"}, {"<toma03>", "<forPag>"},
     "Versão 8.00 do leiaute gravada na versão 3.00."},
    {"taker-ie-without-digits.xml", {"<toma4><toma>4</toma><CNPJ>11444777000161</CNPJ>"}, {"<IE/>", "<toma3>"},
     "ID:#042/xNome(Razão Social ou Nome) - Nenhum valor informado."},
    // Letters kept in the element and the key; the kind's check reports them.
    {"issuer-alphanumeric-cnpj.xml",
     {"Id=\"CTe352403XT9CDVWJ000172570010000043211123456780\"", "<emit><CNPJ>XT9CDVWJ000172</CNPJ>"},
     {},
     "ID:#098/CNPJ(CNPJ(MF)) - Conteúdo inválido."},
    {"component-value-below-a-cent.xml", {"<Comp><xNome>FRETE PESO</xNome>"}, {"PEDAGIO"}, ""},
};

TEST(CTeRoundTripTest, EachInputIsWrittenAsItsCaseSays) {
    vxtest::ExpectWrittenAsTheCasesSay<TOrqaCTe>("cte_roundtrip", kCases);
}

}  // namespace
}  // namespace cte
