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

// The fixture with its first `from` replaced by `to`.
std::string With(const std::string& from, const std::string& to) {
    return vxtest::ReplacedOnce(Fixture(), from, to);
}

TEST(NFeUnreadableValues, EachConversionNamesTheFieldAndItsWholeValue) {
    const std::string nfe = Fixture();
    const std::string dhEmi = "<dhEmi>2018-08-16T11:55:31-03:00</dhEmi>";
    const std::string dhRecbto = "<dhRecbto>2018-08-16T11:55:39-03:00</dhRecbto>";
    // Layout 2.00 reads the exit time as a field of its own.
    const std::string layout2 = With("<infNFe versao=\"4.00\"", "<infNFe versao=\"2.00\"");
    const std::string dhSaiEnt = "<dhSaiEnt>2018-08-16T11:55:31-03:00</dhSaiEnt>";
    vxtest::ExpectRefused<TOrqaNFe>({
        {"integer: the document's number", With("<nNF>47612</nNF>", "<nNF>número</nNF>"), Raised::kConvert,
         "'número' não é um valor inteiro válido no campo nNF"},
        {"integer: a number with a decimal mark", With("<nNF>47612</nNF>", "<nNF>47.612</nNF>"), Raised::kConvert,
         "'47.612' não é um valor inteiro válido no campo nNF"},
        {"integer: in an item's table of fields",
         With("<cEnq>999</cEnq>", "<qSelo>dez</qSelo><cEnq>999</cEnq>"), Raised::kConvert,
         "'dez' não é um valor inteiro válido no campo qSelo"},
        {"amount: the total, with a thousands separator", With("<vNF>9.06</vNF>", "<vNF>1.234,56</vNF>"),
         Raised::kConvert, "'1.234,56' não é um valor decimal válido no campo vNF"},
        {"amount: the total, beyond what a double holds", With("<vNF>9.06</vNF>", "<vNF>1e400</vNF>"),
         Raised::kConvert, "'1e400' não é um valor decimal válido no campo vNF"},
        {"amount: an item's value, in words with an entity",
         With("<vProd>9.06</vProd>", "<vProd>cinquenta &amp; cinco</vProd>"), Raised::kConvert,
         "'cinquenta & cinco' não é um valor decimal válido no campo vProd"},
        {"amount: a quantity", With("<qCom>6.0000</qCom>", "<qCom>abc</qCom>"), Raised::kConvert,
         "'abc' não é um valor decimal válido no campo qCom"},
        {"amount: a field read by itself",
         With("</transp>", "<vol><qVol>1</qVol><pesoL>dois quilos</pesoL></vol></transp>"), Raised::kConvert,
         "'dois quilos' não é um valor decimal válido no campo pesoL"},
        {"decimal: a unit value", With("<vUnCom>1.5100000</vUnCom>", "<vUnCom>um e meio</vUnCom>"),
         Raised::kConvert, "'um e meio' não é um valor decimal válido no campo vUnCom"},
        {"integer: the item number", With("<det nItem=\"1\">", "<det nItem=\"x\">"), Raised::kConvert,
         "'x' não é um valor inteiro válido no campo nItem"},
        {"integer: an empty item number", With("<det nItem=\"1\">", "<det nItem=\"\">"), Raised::kConvert,
         "'' não é um valor inteiro válido no campo nItem"},
        {"integer: the municipality of the withheld transport ICMS",
         With("</transp>", "<retTransp><vServ>1.00</vServ><cMunFG>SP</cMunFG></retTransp></transp>"),
         Raised::kVariant, "'SP' não é um valor inteiro válido no campo cMunFG"},
        {"decimal: a quantity beyond the range of four places", With("<qCom>6.0000</qCom>", "<qCom>1e16</qCom>"),
         Raised::kConvert, "'1e16' não é um valor decimal válido no campo qCom"},
        {"amount: the total, written with a character reference", With("<vNF>9.06</vNF>", "<vNF>&#57;.06e15</vNF>"),
         Raised::kConvert, "'9.06e15' não é um valor decimal válido no campo vNF"},
        {"date: an instalment's due date",
         With("</transp>", "</transp><cobr><dup><nDup>001</nDup><dVenc>amanhã</dVenc></dup></cobr>"),
         Raised::kConvert, "'amanhã' não é uma data válida no campo dVenc"},
        {"time: the exit time of layout 2.00", vxtest::ReplacedOnce(layout2, "<tpNF>", "<hSaiEnt>meio-dia</hSaiEnt><tpNF>"),
         Raised::kConvert, "'meio-dia' não é uma hora válida no campo hSaiEnt"},
        {"date-time: a word", With(dhEmi, "<dhEmi>ontem</dhEmi>"), Raised::kConvert,
         "'ontem' não é uma data e hora válida no campo dhEmi"},
        {"date-time: an element in place of the text", With(dhEmi, "<dhEmi><b>X</b></dhEmi>"), Raised::kConvert,
         "'<b>X</b>' não é uma data e hora válida no campo dhEmi"},
        {"date-time: escaped markup", With(dhEmi, "<dhEmi>&lt;b&gt;X&lt;/b&gt;</dhEmi>"), Raised::kConvert,
         "'<b>X</b>' não é uma data e hora válida no campo dhEmi"},
        {"date-time: a day past the month's end", With(dhEmi, "<dhEmi>2018-02-30T11:55:31-03:00</dhEmi>"),
         Raised::kConvert, "'2018-02-30T11:55:31-03:00' não é uma data e hora válida no campo dhEmi"},
        {"date-time: the protocol's date alone", With(dhRecbto, "<dhRecbto>2021-07-22</dhRecbto>"),
         Raised::kConvert, "'2021-07-22' não é uma data e hora válida no campo dhRecbto"},
        {"date-time: the protocol's date as people write it", With(dhRecbto, "<dhRecbto>22/07/2021</dhRecbto>"),
         Raised::kConvert, "'22/07/2021' não é uma data e hora válida no campo dhRecbto"},
        // Without its seconds, a date-time's offset is never read as them.
        {"date-time: the exit without seconds", With(dhSaiEnt, "<dhSaiEnt>2024-05-06T10:11-03:00</dhSaiEnt>"),
         Raised::kConvert, "'2024-05-06T10:11-03:00' não é uma data e hora válida no campo dhSaiEnt"},
        {"date-time: the issue without seconds", With(dhEmi, "<dhEmi>2018-08-16T11:55-03:00</dhEmi>"),
         Raised::kConvert, "'2018-08-16T11:55-03:00' não é uma data e hora válida no campo dhEmi"},
        {"date-time: the protocol's without seconds", With(dhRecbto, "<dhRecbto>2018-08-16T11:55-03:00</dhRecbto>"),
         Raised::kConvert, "'2018-08-16T11:55-03:00' não é uma data e hora válida no campo dhRecbto"},
        {"date-time: the contingency's without seconds",
         With("</ide>", "<dhCont>2018-08-16T11:50+02:00</dhCont><xJust>Sem acesso ao servidor</xJust></ide>"),
         Raised::kConvert, "'2018-08-16T11:50+02:00' não é uma data e hora válida no campo dhCont"},
        // Each part of a date or time is its digits, no sign and no other base.
        {"date-time: a month in hexadecimal", With(dhEmi, "<dhEmi>2018-$8-16T11:55:31-03:00</dhEmi>"),
         Raised::kConvert, "'2018-$8-16T11:55:31-03:00' não é uma data e hora válida no campo dhEmi"},
        {"date-time: a signed day", With(dhEmi, "<dhEmi>2018-08-+6T11:55:31-03:00</dhEmi>"),
         Raised::kConvert, "'2018-08-+6T11:55:31-03:00' não é uma data e hora válida no campo dhEmi"},
        {"date: a month with a blank in place of its zero", With("</transp>", "</transp><cobr><dup><nDup>001</nDup><dVenc>2018- 9-16</dVenc></dup></cobr>"),
         Raised::kConvert, "'2018- 9-16' não é uma data válida no campo dVenc"},
        {"time: the exit time of layout 2.00 without seconds",
         vxtest::ReplacedOnce(layout2, "<tpNF>", "<hSaiEnt>10:11</hSaiEnt><tpNF>"), Raised::kConvert,
         "'10:11' não é uma hora válida no campo hSaiEnt"},
    });
    // Unchanged, the fixture reads.
    TOrqaNFe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(nfe));
    EXPECT_EQ(component.Documents().Count(), 1);
}

// A whole number beyond what its field holds (64 bits for the counts whose
// layout allows more digits than an int holds, an int for the others) is
// refused, never read as 0.
TEST(NFeUnreadableValues, AWholeNumberBeyondItsFieldIsRefused) {
    vxtest::ExpectRefused<TOrqaNFe>({
        {"a volume count beyond 64 bits", With("<pesoL>0.900</pesoL>", "<qVol>123456789012345678901</qVol>"),
         Raised::kConvert, "'123456789012345678901' não é um valor inteiro válido no campo qVol"},
        {"a seal count beyond 64 bits, in an item's table of fields",
         With("<cEnq>999</cEnq>", "<qSelo>99999999999999999999</qSelo><cEnq>999</cEnq>"), Raised::kConvert,
         "'99999999999999999999' não é um valor inteiro válido no campo qSelo"},
        {"the document's number beyond an int", With("<nNF>47612</nNF>", "<nNF>12345678901</nNF>"),
         Raised::kConvert, "'12345678901' não é um valor inteiro válido no campo nNF"},
        {"the item number beyond an int", With("<det nItem=\"1\">", "<det nItem=\"4294967297\">"),
         Raised::kConvert, "'4294967297' não é um valor inteiro válido no campo nItem"},
    });
}

// A whole number is a sign and digits: a hexadecimal spelling ("$1F",
// "0x1F") or a blank inside is none, wherever the reader reads one.
TEST(NFeUnreadableValues, AWholeNumberIsASignAndDigits) {
    const auto withSupply = [](const std::string& day) {
        return With("</infNFe>", "<cana><safra>2018</safra><ref>08/2018</ref><forDia dia=\"" + day +
                                     "\"><qtde>1.0000000000</qtde></forDia></cana></infNFe>");
    };
    vxtest::ExpectRefused<TOrqaNFe>({
        {"the item number after a dollar sign", With("<det nItem=\"1\">", "<det nItem=\"$1\">"), Raised::kConvert,
         "'$1' não é um valor inteiro válido no campo nItem"},
        {"the item number after 0x", With("<det nItem=\"1\">", "<det nItem=\"0x1\">"), Raised::kConvert,
         "'0x1' não é um valor inteiro válido no campo nItem"},
        {"the item number after a blank", With("<det nItem=\"1\">", "<det nItem=\" 1\">"), Raised::kConvert,
         "' 1' não é um valor inteiro válido no campo nItem"},
        {"the municipality of the withheld transport ICMS after 0x",
         With("</transp>", "<retTransp><vServ>1.00</vServ><cMunFG>0x1F</cMunFG></retTransp></transp>"),
         Raised::kVariant, "'0x1F' não é um valor inteiro válido no campo cMunFG"},
        {"a day of the cane supply after a dollar sign", withSupply("$1F"), Raised::kVariant,
         "'$1F' não é um valor inteiro válido no campo dia"},
        {"a day of the cane supply with a blank inside", withSupply("1 5"), Raised::kVariant,
         "'1 5' não é um valor inteiro válido no campo dia"},
    });
    // Written as a sign and digits, the same values read.
    TOrqaNFe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(withSupply("+15")));
    const TNFe& read = component.Documents().ItemAt(0).Document();
    ASSERT_EQ(read.cana.fordia.Count(), 1);
    EXPECT_EQ(read.cana.fordia[0].dia, 15);
}

// What the reader reads leniently stays so: a code that no row of its
// table holds reads as the table's first row, a code that a numeric field
// carries (an item's indTot, the protocol's answer) reads its digits or 0,
// and an empty value reads 0; none of them refuses the document.
TEST(NFeUnreadableValues, LenientConversionsRefuseNothing) {
    std::string nfe = Fixture();
    nfe = vxtest::ReplacedOnce(nfe, "<tpNF>1</tpNF>", "<tpNF>saída</tpNF>");
    nfe = vxtest::ReplacedOnce(nfe, "<indTot>1</indTot>", "<indTot>sim</indTot>");
    nfe = vxtest::ReplacedOnce(nfe, "<cStat>100</cStat>", "<cStat>1O0</cStat>");
    nfe = vxtest::ReplacedOnce(nfe, "<vProd>9.06</vProd>", "<vProd>9.06</vProd><vDesc></vDesc><vOutro> </vOutro>");
    TOrqaNFe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(nfe));
    ASSERT_EQ(component.Documents().Count(), 1);
    const TNFe& read = component.Documents().ItemAt(0).Document();
    EXPECT_EQ(read.Ide.tpNF, TzorTipoNFe::tnEntrada);  // the table's first row
    EXPECT_EQ(read.Det[0].Prod.IndTot, TzorIndicadorTotal::itNaoSomaTotalNFe);
    EXPECT_EQ(read.procNFe.cStat, 10);
    EXPECT_EQ(read.Det[0].Prod.vDesc, rtl::Currency());
    EXPECT_EQ(read.Det[0].Prod.vOutro, rtl::Currency());
}

}  // namespace
}  // namespace nfe
