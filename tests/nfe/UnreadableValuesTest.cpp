// A value the NF-e reader cannot convert refuses the document, and the
// message names the field and quotes its whole value, for every kind of
// conversion the reader makes (in the document, in its items and in its
// protocol), through the collection's load as the window and the tools
// load a file.
#include <gtest/gtest.h>

#include <string>

#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnreadableValues.h"

namespace nfe {
namespace {

using vxtest::Raised;

// An authorised NF-e of layout 4.00 with one item.
std::string Fixture() {
    return rtl::ReadFileBytes(vxtest::FixturesDir() +
                              "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
}

TEST(NFeUnreadableValues, EachConversionNamesTheFieldAndItsWholeValue) {
    const std::string nfe = Fixture();
    const auto with = [&nfe](const std::string& from, const std::string& to) {
        return vxtest::ReplacedOnce(nfe, from, to);
    };
    const std::string dhEmi = "<dhEmi>2018-08-16T11:55:31-03:00</dhEmi>";
    const std::string dhRecbto = "<dhRecbto>2018-08-16T11:55:39-03:00</dhRecbto>";
    // Layout 2.00 reads the exit time as a field of its own.
    const std::string layout2 = with("<infNFe versao=\"4.00\"", "<infNFe versao=\"2.00\"");
    vxtest::ExpectRefused<TOrqaNFe>({
        {"integer: the item number", with("<det nItem=\"1\">", "<det nItem=\"x\">"), Raised::kConvert,
         "'x' não é um valor inteiro válido no campo nItem"},
        {"integer: an empty item number", with("<det nItem=\"1\">", "<det nItem=\"\">"), Raised::kConvert,
         "'' não é um valor inteiro válido no campo nItem"},
        {"integer: the municipality of the withheld transport ICMS",
         with("</transp>", "<retTransp><vServ>1.00</vServ><cMunFG>SP</cMunFG></retTransp></transp>"),
         Raised::kVariant, "'SP' não é um valor inteiro válido no campo cMunFG"},
        {"decimal: a quantity beyond the range of four places", with("<qCom>6.0000</qCom>", "<qCom>1e16</qCom>"),
         Raised::kConvert, "'1e16' não é um valor decimal válido no campo qCom"},
        {"amount: the total, written with a character reference", with("<vNF>9.06</vNF>", "<vNF>&#57;.06e15</vNF>"),
         Raised::kConvert, "'9.06e15' não é um valor decimal válido no campo vNF"},
        {"date: an instalment's due date",
         with("</transp>", "</transp><cobr><dup><nDup>001</nDup><dVenc>amanhã</dVenc></dup></cobr>"),
         Raised::kConvert, "'amanhã' não é uma data válida no campo dVenc"},
        {"time: the exit time of layout 2.00", vxtest::ReplacedOnce(layout2, "<tpNF>", "<hSaiEnt>meio-dia</hSaiEnt><tpNF>"),
         Raised::kConvert, "'meio-dia' não é uma hora válida no campo hSaiEnt"},
        {"date-time: a word", with(dhEmi, "<dhEmi>ontem</dhEmi>"), Raised::kConvert,
         "'ontem' não é uma data e hora válida no campo dhEmi"},
        {"date-time: an element in place of the text", with(dhEmi, "<dhEmi><b>X</b></dhEmi>"), Raised::kConvert,
         "'<b>X</b>' não é uma data e hora válida no campo dhEmi"},
        {"date-time: escaped markup", with(dhEmi, "<dhEmi>&lt;b&gt;X&lt;/b&gt;</dhEmi>"), Raised::kConvert,
         "'<b>X</b>' não é uma data e hora válida no campo dhEmi"},
        {"date-time: a day past the month's end", with(dhEmi, "<dhEmi>2018-02-30T11:55:31-03:00</dhEmi>"),
         Raised::kConvert, "'2018-02-30T11:55:31-03:00' não é uma data e hora válida no campo dhEmi"},
        {"date-time: the protocol's date alone", with(dhRecbto, "<dhRecbto>2021-07-22</dhRecbto>"),
         Raised::kConvert, "'2021-07-22' não é uma data e hora válida no campo dhRecbto"},
        {"date-time: the protocol's date as people write it", with(dhRecbto, "<dhRecbto>22/07/2021</dhRecbto>"),
         Raised::kConvert, "'22/07/2021' não é uma data e hora válida no campo dhRecbto"},
    });
    // Unchanged, the fixture reads.
    TOrqaNFe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(nfe));
    EXPECT_EQ(component.Documents().Count(), 1);
}

// What the reader reads leniently stays so: a decimal or a whole number
// that is no number reads 0 and a code that no row of its table holds reads
// as the table's first row; none of them refuses the document.
TEST(NFeUnreadableValues, LenientConversionsRefuseNothing) {
    std::string nfe = Fixture();
    nfe = vxtest::ReplacedOnce(nfe, "<qCom>6.0000</qCom>", "<qCom>seis</qCom>");
    nfe = vxtest::ReplacedOnce(nfe, "<vUnCom>1.5100000</vUnCom>", "<vUnCom>um e meio</vUnCom>");
    nfe = vxtest::ReplacedOnce(nfe, "<nNF>47612</nNF>", "<nNF>número</nNF>");
    nfe = vxtest::ReplacedOnce(nfe, "<tpNF>1</tpNF>", "<tpNF>saída</tpNF>");
    TOrqaNFe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(nfe));
    ASSERT_EQ(component.Documents().Count(), 1);
    const TNFe& read = component.Documents().ItemAt(0).Document();
    EXPECT_EQ(read.Det[0].Prod.qCom, rtl::Currency());
    EXPECT_EQ(read.Det[0].Prod.vUnCom, 0.0);
    EXPECT_EQ(read.Ide.nNF, 0);
    EXPECT_EQ(read.Ide.tpNF, TzorTipoNFe::tnEntrada);  // the table's first row
}

}  // namespace
}  // namespace nfe
