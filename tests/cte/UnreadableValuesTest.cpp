// A value the CT-e reader cannot convert refuses the document, and the
// message names the field and quotes its whole value, for every kind of
// conversion the reader makes (in the document and in its protocol),
// through the collection's load as the window and the tools load a file.
#include <gtest/gtest.h>

#include <string>

#include "cte/OrqaCTe.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnreadableValues.h"

namespace cte {
namespace {

using vxtest::Raised;

// An authorised CT-e of layout 4.00, air modal, with its first `from`
// replaced by `to`.
std::string With(const std::string& from, const std::string& to) {
    return vxtest::ReplacedOnce(rtl::ReadFileBytes(vxtest::FixturesDir() + "dacte/dacte_aereo.xml"), from, to);
}

TEST(CTeUnreadableValues, EachConversionNamesTheFieldAndItsWholeValue) {
    // An authorised CT-e of layout 4.00, air modal.
    const std::string cte = rtl::ReadFileBytes(vxtest::FixturesDir() + "dacte/dacte_aereo.xml");
    vxtest::ExpectRefused<TOrqaCTe>({
        {"integer: the numeric code", With("<cCT>0111111</cCT>", "<cCT>abc</cCT>"), Raised::kVariant,
         "'abc' não é um valor inteiro válido no campo cCT"},
        {"integer: an absent numeric code", With("<cCT>0111111</cCT>", ""), Raised::kVariant,
         "'' não é um valor inteiro válido no campo cCT"},
        {"integer: the document's number", With("<nCT>99203223</nCT>", "<nCT>número</nCT>"), Raised::kConvert,
         "'número' não é um valor inteiro válido no campo nCT"},
        {"amount: the service's total in a letter", With("<vTPrest>221.19</vTPrest>", "<vTPrest>x</vTPrest>"),
         Raised::kConvert, "'x' não é um valor decimal válido no campo vTPrest"},
        {"amount: a component, with a thousands separator", With("<vComp>117.78</vComp>", "<vComp>1.117,78</vComp>"),
         Raised::kConvert, "'1.117,78' não é um valor decimal válido no campo vComp"},
        {"decimal: a cargo unit's apportioned quantity, in a table of fields",
         With("<infNFe>", "<infNFe><infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga>"
                          "<qtdRat>metade</qtdRat></infUnidCarga>"),
         Raised::kConvert, "'metade' não é um valor decimal válido no campo qtdRat"},
        {"decimal: a transport unit's own apportioned quantity",
         With("<infNFe>", "<infNFe><infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>T1</idUnidTransp>"
                          "<qtdRat>1e2</qtdRat></infUnidTransp>"),
         Raised::kConvert, "'1e2' não é um valor decimal válido no campo qtdRat"},
        {"date-time: the issue without seconds",
         With("<dhEmi>2024-03-27T00:00:00-03:00</dhEmi>", "<dhEmi>2024-03-27T10:11-03:00</dhEmi>"), Raised::kConvert,
         "'2024-03-27T10:11-03:00' não é uma data e hora válida no campo dhEmi"},
        {"date-time: the contingency's without seconds",
         With("<xDetRetira>", "<dhCont>2024-03-27T10:11-03:00</dhCont><xJust>Sem acesso ao servidor</xJust><xDetRetira>"),
         Raised::kConvert, "'2024-03-27T10:11-03:00' não é uma data e hora válida no campo dhCont"},
        {"decimal: a cargo quantity beyond the range of four places", With("<qCarga>14</qCarga>", "<qCarga>2e15</qCarga>"),
         Raised::kConvert, "'2e15' não é um valor decimal válido no campo qCarga"},
        {"amount: the service's total", With("<vTPrest>221.19</vTPrest>", "<vTPrest>1e16</vTPrest>"),
         Raised::kConvert, "'1e16' não é um valor decimal válido no campo vTPrest"},
        {"date: the air modal's forecast", With("<dPrevAereo>2024-03-29</dPrevAereo>", "<dPrevAereo>29/03/2024</dPrevAereo>"),
         Raised::kConvert, "'29/03/2024' não é uma data válida no campo dPrevAereo"},
        {"time: the delivery's hour",
         With("<compl>", "<compl><Entrega><comHora><tpHor>1</tpHor><hProg>25:00:00</hProg></comHora></Entrega>"),
         Raised::kConvert, "'25:00:00' não é uma hora válida no campo hProg"},
        {"date-time: a word", With("<dhEmi>2024-03-27T00:00:00-03:00</dhEmi>", "<dhEmi>ontem</dhEmi>"),
         Raised::kConvert, "'ontem' não é uma data e hora válida no campo dhEmi"},
        {"date-time: the protocol's date alone",
         With("<dhRecbto>2024-03-27T20:17:16-03:00</dhRecbto>", "<dhRecbto>2024-03-27</dhRecbto>"),
         Raised::kConvert, "'2024-03-27' não é uma data e hora válida no campo dhRecbto"},
        {"code: a unit of measure", With("<cUnid>00</cUnid>", "<cUnid>KG</cUnid>"), Raised::kVariant,
         "'KG' não é um código válido no campo cUnid"},
    });
    // Unchanged, the fixture reads.
    TOrqaCTe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(cte));
    EXPECT_EQ(component.Documents().Count(), 1);
}

// A whole number beyond what its int field holds is refused, never read as
// 0.
TEST(CTeUnreadableValues, AWholeNumberBeyondItsFieldIsRefused) {
    vxtest::ExpectRefused<TOrqaCTe>({
        {"the document's number", With("<nCT>99203223</nCT>", "<nCT>12345678901</nCT>"), Raised::kConvert,
         "'12345678901' não é um valor inteiro válido no campo nCT"},
        {"the numeric code", With("<cCT>0111111</cCT>", "<cCT>99999999999</cCT>"), Raised::kVariant,
         "'99999999999' não é um valor inteiro válido no campo cCT"},
    });
}

// A whole number is a sign and digits: a hexadecimal spelling ("$1F",
// "0x1F") is none, in the fields the layout requires and in a code.
TEST(CTeUnreadableValues, AWholeNumberIsASignAndDigits) {
    vxtest::ExpectRefused<TOrqaCTe>({
        {"the numeric code after 0x", With("<cCT>0111111</cCT>", "<cCT>0x1F</cCT>"), Raised::kVariant,
         "'0x1F' não é um valor inteiro válido no campo cCT"},
        {"the CFOP after a dollar sign", With("<CFOP>6353</CFOP>", "<CFOP>$18D1</CFOP>"), Raised::kVariant,
         "'$18D1' não é um valor inteiro válido no campo CFOP"},
        {"the model after 0x", With("<mod>57</mod>", "<mod>0x39</mod>"), Raised::kVariant,
         "'0x39' não é um valor inteiro válido no campo mod"},
        {"a unit of measure after 0x", With("<cUnid>00</cUnid>", "<cUnid>0x0</cUnid>"), Raised::kVariant,
         "'0x0' não é um código válido no campo cUnid"},
    });
    // Written with a sign, the model reads.
    TOrqaCTe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(With("<mod>57</mod>", "<mod>+57</mod>")));
    EXPECT_EQ(component.Documents().ItemAt(0).Document().ide.modelo, 57);
}

// A field whose layout allows text (a paper document's number) reads the
// number of its digits, and the protocol's answer, a code, reads its
// digits too: neither refuses the document.
TEST(CTeUnreadableValues, LenientConversionsRefuseNothing) {
    const std::string cte = rtl::ReadFileBytes(vxtest::FixturesDir() + "dacte/dacte_aereo.xml");
    std::string text = vxtest::ReplacedOnce(
        cte, "</infDoc>",
        "</infDoc><docAnt><emiDocAnt><CNPJ>23924902942209</CNPJ><IE>224242421</IE><UF>SC</UF>"
        "<xNome>TRANSPORTADORA ANTERIOR</xNome><idDocAnt><idDocAntPap><tpDoc>07</tpDoc><serie>A</serie>"
        "<nDoc>AB-12</nDoc><dEmi>2024-03-01</dEmi></idDocAntPap></idDocAnt></emiDocAnt></docAnt>");
    text = vxtest::ReplacedOnce(text, "<cStat>100</cStat>", "<cStat>1O0</cStat>");
    TOrqaCTe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(text));
    ASSERT_EQ(component.Documents().Count(), 1);
    const TCTe& read = component.Documents().ItemAt(0).Document();
    ASSERT_EQ(read.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
    EXPECT_EQ(read.infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntPap[0].nDoc, 12);
    EXPECT_EQ(read.procCTe.cStat, 10);
}

}  // namespace
}  // namespace cte
