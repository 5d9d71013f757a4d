// Read -> write -> read -> write: a CT-e that loads is written the same way
// every time. Each file of the CT-e round-trip regression inputs is such a
// document, some with what the writer must show besides.
#include <gtest/gtest.h>

#include "cte/OrqaCTe.h"
#include "rtl/Files.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

TEST(CTeRoundTripTest, EveryRegressionInputIsAFixedPoint) {
    const std::vector<std::string> files = vxtest::RegressionInputs("cte_roundtrip");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const vxtest::RoundTripTexts texts = vxtest::WriteTwice<TOrqaCTe>(rtl::ReadFileBytes(file));
        EXPECT_FALSE(texts.first.empty());
        EXPECT_EQ(texts.first, texts.second);
    }
}

// What the first write of each input shows besides being a fixed point.
struct WrittenCase {
    const char* file;
    std::vector<std::string> written;  // texts the output holds
    std::vector<std::string> absent;   // texts it does not hold
    std::string alert;                 // a text of one alert line; "" for none expected
};

const WrittenCase kCases[] = {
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
    {"component-value-below-a-cent.xml", {"<Comp><xNome>FRETE PESO</xNome>"}, {"PEDAGIO"}, ""},
};

TEST(CTeRoundTripTest, EachInputIsWrittenAsItsCaseSays) {
    for (const WrittenCase& c : kCases) {
        SCOPED_TRACE(c.file);
        const std::string path = vxtest::RegressionFolder("cte_roundtrip") + c.file;
        const vxtest::RoundTripTexts texts = vxtest::WriteTwice<TOrqaCTe>(rtl::ReadFileBytes(path));
        for (const std::string& text : c.written) EXPECT_NE(texts.first.find(text), std::string::npos) << text;
        for (const std::string& text : c.absent) EXPECT_EQ(texts.first.find(text), std::string::npos) << text;
        if (c.alert.empty()) EXPECT_EQ(texts.firstAlerts, "");
        else EXPECT_NE(texts.firstAlerts.find(c.alert), std::string::npos) << texts.firstAlerts;
    }
}

}  // namespace
}  // namespace cte
