/*
 * Tests for TGerador, the XML writer, and for three helpers it exports. Most tests take a writer
 * from the fixture, which sets a compact alert pattern, then call WriteGroupTag, WriteField or one
 * of the CNPJ/CPF writers. They then compare the text built in ArquivoFormatoXML and the lines
 * gathered in ListaDeAlertas. Options set in Opcoes beforehand change how values are written and
 * checked. Alerts pile up across calls, so every table row gets a fresh writer.
 */
#include "framework/xml/Gerador.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace {

using framework::TGerador;
using framework::TXmlValue;
using framework::TXmlValueKind;
using K = framework::TXmlValueKind;
using Alerts = std::vector<std::string>;

// Alerts in a compact pattern, so that the tables stay readable.
constexpr const char* kCompactPattern = "%ID%|%TAG%|%DESCRICAO%|%MSG%";

// Every test of the fixture runs under the foreign format settings held by settings_ for the
// fixture's whole life, so decimals in the tables are written with ".".
class GeradorTest : public ::testing::Test {
protected:
    GeradorTest() : settings_(vxtest::ForeignSettings()) {}  // "." decimal separator

    // The compact pattern puts the four alert parts between '|' separators, so Messages and
    // IdTagMessage can split each line by position.
    TGerador MakeGerador() {
        TGerador g;
        g.Opcoes.FormatoAlerta = kCompactPattern;
        return g;
    }

    rtl::ScopedFormatSettings settings_;
};

// One row of WritesAndChecksEachKind: the arguments given to WriteField, the XML it must write,
// and the message part of each alert it must add, in order.
struct FieldCase {
    const char* name;
    TXmlValueKind kind;
    int min, max, occurrence;
    TXmlValue value;
    const char* xml;
    Alerts messages;  // only the message part of each alert
};

// Keeps what follows the last '|' of each line, which under kCompactPattern is %MSG%. A line with
// no '|' is kept whole, because rfind gives npos and npos + 1 wraps to 0.
Alerts Messages(const TGerador& g) {
    Alerts out;
    for (const std::string& line : g.ListaDeAlertas) out.push_back(line.substr(line.rfind('|') + 1));
    return out;
}

// A date with a time of day, on a leap day. Each date or time kind in the table takes only its own
// part of this one value, for example "13:04:05" for vkTime and "20200229" for vkCompactDate.
const rtl::TDateTime kLeapDay = rtl::EncodeDate(2020, 2, 29) + rtl::EncodeTime(13, 4, 5);

TEST_F(GeradorTest, WritesAndChecksEachKind) {
    const std::string tooShort = "Tamanho menor que o mínimo permitido";
    const std::string tooLong = "Tamanho maior que o máximo permitido";
    // Some rows carry worked bounds. "abcd" with a maximum of 3 is still written whole, and the
    // alert quotes it. 1234567890123.45 is written as 16 characters under a maximum of 15 with no
    // alert. 12345678901234.5 is written as 17 characters and does alert, quoting the value as
    // given rather than as written.
    const FieldCase cases[] = {
        {"required empty text", K::vkText, 1, 60, 1, "  ", "<f/>", {"Nenhum valor informado"}},
        {"required empty text, minimum 0", K::vkText, 0, 60, 1, "", "<f/>", {}},
        {"optional empty text", K::vkText, 1, 60, 0, "", "", {}},
        {"text trimmed", K::vkText, 1, 60, 0, "  abc  ", "<f>abc</f>", {}},
        {"one character under minimum 2", K::vkText, 2, 60, 1, "a", "<f>a</f>", {}},
        {"two characters under minimum 3", K::vkText, 3, 60, 1, "ab", "<f>ab</f>", {tooShort + " [ab]"}},
        {"over the maximum", K::vkText, 1, 3, 1, "abcd", "<f>abcd</f>", {tooLong + " [abcd]"}},
        {"number as text", K::vkText, 1, 10, 1, 12.5, "<f>12.5</f>", {}},
        {"integer filled to minimum", K::vkInteger, 3, 3, 1, 7, "<f>007</f>", {}},
        {"optional integer zero", K::vkInteger, 1, 3, 0, 0, "", {}},
        {"required integer zero", K::vkInteger, 1, 3, 1, 0, "<f>0</f>", {}},
        {"integer from text", K::vkInteger, 1, 3, 1, "12", "<f>12</f>", {}},
        {"integer from letters", K::vkInteger, 1, 3, 1, "abc", "<f>0</f>", {}},
        {"integer rounded to even", K::vkInteger, 1, 3, 1, 2.5, "<f>2</f>", {}},
        {"integer too long", K::vkInteger, 1, 2, 1, 123, "<f>123</f>", {tooLong + " [123]"}},
        {"optional decimal zero", K::vkDecimal2, 1, 15, 0, 0.0, "", {}},
        // Written 0.00, read back as 0: empty as it is written.
        {"optional decimal below its last place", K::vkDecimal2, 1, 15, 0, 0.004, "", {}},
        {"optional decimal rounding up to its last place", K::vkDecimal2, 1, 15, 0, 0.006, "<f>0.01</f>", {}},
        // A text the filter empties (a no-break space) is empty.
        {"optional text of a no-break space", K::vkText, 1, 60, 0, "\xA0", "", {}},
        {"required decimal zero", K::vkDecimal2, 1, 15, 1, 0.0, "<f>0.00</f>", {}},
        {"decimal from letters", K::vkDecimal2, 1, 15, 1, "abc", "<f>0.00</f>", {}},
        {"16 characters in 15 plus separator", K::vkDecimal2, 1, 15, 1, 1234567890123.45,
         "<f>1234567890123.45</f>", {}},
        {"17 characters", K::vkDecimal2, 1, 15, 1, 12345678901234.5, "<f>12345678901234.50</f>",
         {tooLong + " [12345678901234.5]"}},
        {"three places", K::vkDecimal3, 1, 15, 1, 1.5, "<f>1.500</f>", {}},
        {"four places rounded", K::vkDecimal4, 1, 15, 1, 0.12345, "<f>0.1235</f>", {}},
        {"six places", K::vkDecimal6, 1, 15, 1, 2, "<f>2.000000</f>", {}},
        {"ten places", K::vkDecimal10, 1, 21, 1, 1e-10, "<f>0.0000000001</f>", {}},
        {"decimal from currency", K::vkDecimal2, 1, 15, 1, rtl::Currency::FromRaw(123456),
         "<f>12.35</f>", {}},
        {"decimal in exponent form", K::vkDecimal2, 1, 15, 1, 1e20, "<f>1E20</f>",
         {"Numero máximo de casas decimais permitidas 2"}},
        {"empty digits, optional", K::vkDigits, 1, 14, 0, "", "", {"Conteúdo inválido"}},
        {"empty digits, required", K::vkDigits, 1, 14, 1, "", "<f/>",
         {"Conteúdo inválido", "Nenhum valor informado"}},
        {"digits with a letter", K::vkDigits, 1, 14, 1, "12a", "<f>12a</f>", {"Conteúdo inválido"}},
        {"digits", K::vkDigits, 1, 14, 1, " 0123 ", "<f>0123</f>", {}},
        {"date", K::vkDate, 10, 10, 1, TXmlValue::FromDateTime(kLeapDay), "<f>2020-02-29</f>", {}},
        {"date-time", K::vkDateTime, 19, 19, 1, TXmlValue::FromDateTime(kLeapDay),
         "<f>2020-02-29T13:04:05</f>", {}},
        {"time", K::vkTime, 8, 8, 1, TXmlValue::FromDateTime(kLeapDay), "<f>13:04:05</f>", {}},
        {"compact date", K::vkCompactDate, 8, 8, 1, TXmlValue::FromDateTime(kLeapDay), "<f>20200229</f>", {}},
        {"compact time", K::vkCompactTime, 6, 6, 1, TXmlValue::FromDateTime(kLeapDay), "<f>130405</f>", {}},
        {"slash date", K::vkSlashDate, 10, 10, 1, TXmlValue::FromDateTime(kLeapDay), "<f>29/02/2020</f>", {}},
        {"date as a plain day count", K::vkDate, 10, 10, 1, rtl::EncodeDate(2021, 1, 2), "<f>2021-01-02</f>", {}},
        {"required empty date", K::vkDate, 10, 10, 1, 0.0, "<f/>", {"Nenhum valor informado"}},
        {"optional empty date", K::vkSlashDate, 10, 10, 0, 0.0, "", {}},
        {"noon of the empty date", K::vkDateTime, 19, 19, 0, 0.5, "", {}},
        {"midnight is an empty time", K::vkTime, 8, 8, 0, rtl::EncodeDate(2020, 1, 1), "", {}},
        {"unknown kind", static_cast<TXmlValueKind>(14), 1, 5, 0, "x", "<f></f>", {}},
    };
    // A fresh writer for each row, since alerts from one row would otherwise stay in
    // ListaDeAlertas for the next.
    for (const FieldCase& c : cases) {
        TGerador g = MakeGerador();
        // The ID and tag are passed padded with blanks. The check below each row, that every alert
        // begins "X|f|D|", proves both are trimmed before use.
        g.WriteField(c.kind, " X ", " f ", c.min, c.max, c.occurrence, c.value, "D");
        EXPECT_EQ(c.xml, g.ArquivoFormatoXML) << c.name;
        EXPECT_EQ(c.messages, Messages(g)) << c.name;
        for (const std::string& line : g.ListaDeAlertas) EXPECT_EQ(0u, line.find("X|f|D|")) << c.name;
    }
}

// This test uses a writer built directly, so its alerts follow the default pattern: "TAG:<open
// groups> ID:id/tag(description) - message." with the description trimmed.
TEST_F(GeradorTest, AlertLinesFollowTheDefaultPatternWithTheOpenGroups) {
    TGerador g;
    // Groups whose text starts with an item of this list are left out of the TAG part of alerts,
    // so the first two alerts show only <ide>.
    g.PathSkipList = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
    g.WriteGroupTag("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "A01");
    g.WriteGroupTag("infNFe versao=\"3.10\" Id=\"NFe1\"", "A01");
    g.WriteGroupTag("ide", "B01");
    g.WriteField(K::vkText, "B04", "natOp", 1, 60, 1, "", " Descrição da Natureza da Operação ");
    g.WriteField(K::vkInteger, "B07", "serie", 1, 3, 1, 1234, "Série do Documento Fiscal");
    g.WriteGroupTag("/ide");
    g.AddAlert("X01", "grupo", "Um grupo", "  ");  // a blank message adds nothing
    g.AddAlert("X01", "grupo", "Um grupo", "Valor recusado");
    // The third alert has an empty TAG because "/ide" closed the only group that is not on the
    // skip list.
    EXPECT_EQ((Alerts{
                  "TAG:<ide> ID:B04/natOp(Descrição da Natureza da Operação) - Nenhum valor informado.",
                  "TAG:<ide> ID:B07/serie(Série do Documento Fiscal) - Tamanho maior que o máximo "
                  "permitido [1234].",
                  "TAG: ID:X01/grupo(Um grupo) - Valor recusado.",
              }),
              g.ListaDeAlertas);
    EXPECT_EQ("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"3.10\" Id=\"NFe1\">"
              "<ide><natOp/><serie>1234</serie></ide>",
              g.ArquivoFormatoXML);
}

// OpenTagPath lists the opening tags still open, with their attributes. Each closing tag removes
// its own opening tag and anything after it.
TEST_F(GeradorTest, OpenTagPathFollowsTheGroups) {
    TGerador g;
    g.WriteGroupTag("det nItem=\"1\"");
    g.WriteGroupTag("prod");
    EXPECT_EQ("<det nItem=\"1\"><prod>", g.OpenTagPath());
    g.WriteGroupTag("/prod");
    EXPECT_EQ("<det nItem=\"1\">", g.OpenTagPath());
    g.WriteGroupTag("/det");
    EXPECT_EQ("", g.OpenTagPath());

    g.WriteGroupTag("transp");
    g.WriteGroupTag("vol xCampo=\"a\"");  // closing it cannot remove it: it has attributes
    g.WriteGroupTag("/vol");
    g.WriteGroupTag("/transp");
    EXPECT_EQ("<vol xCampo=\"a\">", g.OpenTagPath());

    TGerador h;
    h.WriteGroupTag("det nItem=\"2\"");
    h.WriteGroupTag("detExport");
    h.WriteGroupTag("/detExport");  // a closing "det..." cuts before the first "<det"
    EXPECT_EQ("", h.OpenTagPath());
}

// Clearing ArquivoFormatoXML leaves the alerts alone. The second, valid write adds none, so the
// single alert from the first write is all that remains.
TEST_F(GeradorTest, AlertsAreNeverClearedByTheWriter) {
    TGerador g = MakeGerador();
    g.WriteField(K::vkText, "X", "f", 1, 5, 1, "");
    g.ArquivoFormatoXML.clear();
    g.WriteField(K::vkText, "X", "f", 1, 5, 1, "ok");
    EXPECT_EQ(1u, g.ListaDeAlertas.size());
}

// With the filter on, the apostrophe becomes &#39;, accents are dropped, runs of blanks shrink to
// one, and each CR LF, LF or CR becomes ';'. With the filter off, only &, <, > and " are escaped.
// A value that is one whole CDATA section passes unchanged, but two sections, or one under the
// filter, are escaped like any text.
TEST_F(GeradorTest, TextValuesAreAlwaysEscaped) {
    struct Case {
        bool filter;
        const char* value;
        const char* xml;
    } cases[] = {
        {true, "A & B <x> \"q\" 'a'", "<f>A &amp; B &lt;x&gt; &quot;q&quot; &#39;a&#39;</f>"},
        {false, "A & B <x> \"q\" 'a'", "<f>A &amp; B &lt;x&gt; &quot;q&quot; 'a'</f>"},
        {true, "Ação   em\r\nduas\nlinhas\rok", "<f>Acao em;duas;linhas;ok</f>"},
        {false, "Ação   em\r\nduas", "<f>Ação   em\r\nduas</f>"},
        {false, "<![CDATA[http://x?a=1&b=2]]>", "<f><![CDATA[http://x?a=1&b=2]]></f>"},
        {false, "<![CDATA[a]]>b<![CDATA[c]]>", "<f>&lt;![CDATA[a]]&gt;b&lt;![CDATA[c]]&gt;</f>"},
        {true, "<![CDATA[x]]>", "<f>&lt;![CDATA[x]]&gt;</f>"},
    };
    for (const Case& c : cases) {
        TGerador g = MakeGerador();
        g.WriteField(K::vkText, "X", "f", 0, 100, 1, c.value, "", c.filter);
        EXPECT_EQ(c.xml, g.ArquivoFormatoXML) << c.value;
    }
    // The eighth argument is left at its default here, and with both options off the accents and
    // the run of blanks survive.
    TGerador keep = MakeGerador();
    keep.Opcoes.RetirarAcentos = false;
    keep.Opcoes.RetirarEspacos = false;
    keep.WriteField(K::vkText, "X", "f", 0, 100, 1, "Ação   x");
    EXPECT_EQ("<f>Ação   x</f>", keep.ArquivoFormatoXML);
    // Digits fields get the same protection.
    TGerador digits = MakeGerador();
    digits.WriteField(K::vkDigits, "X", "f", 0, 100, 1, "1<2", "", false);
    EXPECT_EQ("<f>1&lt;2</f>", digits.ArquivoFormatoXML);
}

// The attribute text is trimmed and written after one blank. With TagVaziaNoFormatoResumido on
// (the first field) an empty element is self-closed; with it off, the element is written as an
// opening and a closing tag.
TEST_F(GeradorTest, EmptyElementForms) {
    TGerador g = MakeGerador();
    g.WriteField(K::vkText, "X", "a", 0, 5, 1, "", "", true, " b=\"1\" ");
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.WriteField(K::vkText, "X", "c", 0, 5, 1, "", "", true, "d=\"2\"");
    g.WriteField(K::vkText, "X", "e", 0, 5, 1, "v", "", true, "f=\"3\"");
    EXPECT_EQ("<a b=\"1\"/><c d=\"2\"></c><e f=\"3\">v</e>", g.ArquivoFormatoXML);
}

// Indenting ends every tag line with CR LF and indents each level by TamanhoIdentacao blanks, so
// the fields inside <a> get two blanks.
TEST_F(GeradorTest, IndentedOutput) {
    TGerador g = MakeGerador();
    g.Opcoes.IdentarXML = true;
    g.Opcoes.TamanhoIdentacao = 2;
    g.IndentSkipList = "|Transform|";
    g.WriteGroupTag("a");
    g.WriteField(K::vkText, "X", "b", 0, 5, 1, "", "", true, "x=\"1\"");  // no attribute indented
    g.WriteField(K::vkText, "X", "c", 0, 5, 1, "v", "", true, "y=\"2\"");
    g.WriteGroupTag("Transform z=\"1\" /");  // a tag of the skip list stands one level lower
    g.WriteGroupTag("/a");
    EXPECT_EQ("<a>\r\n  <b/>\r\n  <c y=\"2\">v</c>\r\n<Transform z=\"1\" />\r\n</a>\r\n",
              g.ArquivoFormatoXML);
    // After "/a" the indent level is back at 0, so opening and closing tags balanced the counter.
    EXPECT_EQ(0, g.Opcoes.IndentLevel());
}

// SomenteValidar writes no XML but still checks every field, so the empty required field alerts
// and the valid one adds nothing.
TEST_F(GeradorTest, OnlyValidatingWritesNothing) {
    TGerador g = MakeGerador();
    g.Opcoes.SomenteValidar = true;
    g.WriteField(K::vkText, "X", "f", 1, 5, 1, "");
    g.WriteField(K::vkText, "X", "g", 1, 5, 1, "ok");
    EXPECT_EQ("", g.ArquivoFormatoXML);
    EXPECT_EQ(Alerts{"Nenhum valor informado"}, Messages(g));
}

TEST_F(GeradorTest, DecimalOptions) {
    struct Case {
        bool suppress;
        char decimalChar;
        int max;
        double value;
        const char* xml;
        Alerts messages;
    } cases[] = {
        {true, '.', 15, 10.0, "<f>10</f>", {}},
        {true, '.', 15, 10.5, "<f>10.50</f>", {}},
        {true, '.', 15, 12345.0, "<f>12345</f>", {}},  // a whole number has no places to check
        {true, '.', 4, 10.5, "<f>10.50</f>", {"Tamanho maior que o máximo permitido [10.5]"}},
        {false, '.', 4, 10.5, "<f>10.50</f>", {}},
        {false, ',', 15, 1234.5, "<f>1234,50</f>", {}},
    };
    for (const Case& c : cases) {
        TGerador g = MakeGerador();
        g.Opcoes.SuprimirDecimais = c.suppress;
        g.Opcoes.DecimalChar = c.decimalChar;
        g.WriteField(K::vkDecimal2, "X", "f", 1, c.max, 1, c.value);
        EXPECT_EQ(c.xml, g.ArquivoFormatoXML) << c.value;
        EXPECT_EQ(c.messages, Messages(g)) << c.value;
    }
}

// Every date and time kind raises EConvertError for each of these values, whether it is text that
// is no date, empty text, an impossible day, NaN, a huge number or infinity. The value is not
// written with an alert instead.
TEST_F(GeradorTest, DateValuesThatDoNotConvertRaise) {
    const TXmlValue bad[] = {"abc", "", "31/02/2020", std::nan(""), 1e9,
                             std::numeric_limits<double>::infinity()};
    for (TXmlValueKind kind : {K::vkDate, K::vkDateTime, K::vkTime, K::vkCompactDate,
                               K::vkCompactTime, K::vkSlashDate}) {
        for (const TXmlValue& value : bad) {
            TGerador g = MakeGerador();
            EXPECT_THROW(g.WriteField(kind, "X", "f", 0, 30, 0, value), rtl::EConvertError)
                << static_cast<int>(kind) << " " << value.AsString();
        }
    }
    // A text in the locale's date layout converts.
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    TGerador g = MakeGerador();
    g.WriteField(K::vkDateTime, "X", "f", 19, 19, 1, "25/12/2020 10:11:12");
    EXPECT_EQ("<f>2020-12-25T10:11:12</f>", g.ArquivoFormatoXML);
}

struct CnpjCpfCase {
    const char* name;
    const char* value;
    bool required, pad;
    const char* xml;
    Alerts alerts;  // "ID|TAG|MSG"
};

// Drops the third part, %DESCRICAO%. "P|CPF|desc|msg" keeps the part up to the second '|' and the
// rest from the third, giving "P|CPF|msg".
Alerts IdTagMessage(const TGerador& g) {
    Alerts out;
    for (const std::string& line : g.ListaDeAlertas) {
        const size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
        out.push_back(line.substr(0, b) + line.substr(c));
    }
    return out;
}

// The count of digits picks the element: the 11- and 10-digit rows go to <CPF>, the 12-, 14- and
// 15-digit rows to <CNPJ>. With padding on, short numbers get leading zeros up to 11 or 14 digits.
// A wrong check digit or all equal digits keeps the value but alerts. An unpadded short number
// also gets the "C-P|CNPJ-CPF" alert. An empty required value is 14 zeros when padded and <CNPJ/>
// with no alert when not.
TEST_F(GeradorTest, WriteCnpjCpfFieldChoosesByTheNumberOfDigits) {
    const CnpjCpfCase cases[] = {
        {"valid CPF", "529.982.247-25", true, true, "<CPF>52998224725</CPF>", {}},
        {"CPF padded", "2998224725", true, true, "<CPF>02998224725</CPF>", {"P|CPF|Conteúdo inválido"}},
        {"CPF not padded", "9982247", true, false, "<CPF>9982247</CPF>",
         {"P|CPF|Conteúdo inválido", "C-P|CNPJ-CPF|Conteúdo inválido"}},
        {"invalid CPF", "52998224726", true, true, "<CPF>52998224726</CPF>", {"P|CPF|Conteúdo inválido"}},
        {"equal digits", "11111111111", true, true, "<CPF>11111111111</CPF>", {"P|CPF|Conteúdo inválido"}},
        {"valid CNPJ", "11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
        {"CNPJ of 12 digits padded", "222333000181", true, true, "<CNPJ>00222333000181</CNPJ>",
         {"C|CNPJ|Conteúdo inválido"}},
        {"CNPJ of 12 digits not padded", "222333000181", true, false, "<CNPJ>222333000181</CNPJ>",
         {"C|CNPJ|Conteúdo inválido", "C-P|CNPJ-CPF|Conteúdo inválido"}},
        {"CNPJ of 15 digits is written whole", "112223330001810", true, true,
         "<CNPJ>112223330001810</CNPJ>",
         {"C|CNPJ|Tamanho maior que o máximo permitido [112223330001810]", "C|CNPJ|Conteúdo inválido"}},
        {"empty and required", "", true, true, "<CNPJ>00000000000000</CNPJ>", {"C|CNPJ|Conteúdo inválido"}},
        {"empty and optional", " ", false, true, "", {}},
        {"empty, required, not padded", "", true, false, "<CNPJ/>", {}},
    };
    for (const CnpjCpfCase& c : cases) {
        TGerador g = MakeGerador();
        // "C" is the alert ID used for CNPJ and "P" the one for CPF, as the expected alerts show.
        g.WriteCnpjCpfField("C", "P", c.value, c.required, c.pad);
        EXPECT_EQ(c.xml, g.ArquivoFormatoXML) << c.name;
        EXPECT_EQ(c.alerts, IdTagMessage(g)) << c.name;
    }
}

// Country 1058 writes and checks the number: the first CNPJ is valid, and the second, differing
// only in its last digit, gives the one alert with description "CNPJ(MF)". Country 1600 writes an
// empty <CNPJ/> for "123" and adds no alert.
TEST_F(GeradorTest, WriteCnpjForCountry) {
    TGerador g = MakeGerador();
    g.WriteCnpjForCountry("E02", "11.222.333/0001-81", 1058, true);
    g.WriteCnpjForCountry("E02", "11.222.333/0001-82", 1058, true);
    g.WriteCnpjForCountry("E02", "123", 1600, true);
    EXPECT_EQ("<CNPJ>11222333000181</CNPJ><CNPJ>11222333000182</CNPJ><CNPJ/>", g.ArquivoFormatoXML);
    EXPECT_EQ(Alerts{"E02|CNPJ|CNPJ(MF)|Conteúdo inválido"}, g.ListaDeAlertas);
}

// Even with IdentarXML on, the text gets no escaping, no indent and no CR LF.
TEST_F(GeradorTest, AppendRawTextAddsTheTextAsItStands) {
    TGerador g = MakeGerador();
    g.Opcoes.IdentarXML = true;
    g.AppendRawText("<protNFe a=\"&\">");
    EXPECT_EQ("<protNFe a=\"&\">", g.ArquivoFormatoXML);
}

// The first call drops accents, escapes '&', turns the byte \xBA into a blank without merging it
// into the blank beside it, and trims the ends. The second collapses blanks and turns CR LF into
// ';'.
TEST(FilterXmlText, StepsInOrder) {
    using framework::FilterXmlText;
    EXPECT_EQ("Acao &amp; N  o", FilterXmlText(false, " Ação & N\xBA o ", true, false));
    EXPECT_EQ("a b;c", FilterXmlText(true, "a    b\r\nc", false, true));
    // Blanks and a line break alone filter down to nothing: the break becomes ';' only between
    // other text.
    EXPECT_EQ("", FilterXmlText(true, " \r\n ", false, true));
    EXPECT_EQ("&lt;&gt;&quot;&#39;", FilterXmlText(false, "<>\"'", false, false));
}

// Items are the texts between '|' characters, and one matches only at the start of the tag with
// exact letter case. "/obsCont" fails because it starts with '/', and empty items never match, so
// "||" and "" match nothing.
TEST(TagStartsWithListItem, MatchesOnlyNonEmptyItemsAtTheStart) {
    using framework::TagStartsWithListItem;
    const char* list = "|?xml version|NFe xmlns|infNFe versao|obsCont|";
    EXPECT_TRUE(TagStartsWithListItem("NFe xmlns=\"x\"", list));
    EXPECT_TRUE(TagStartsWithListItem("obsCont xCampo=\"a\"", list));
    EXPECT_FALSE(TagStartsWithListItem("/obsCont", list));
    EXPECT_FALSE(TagStartsWithListItem("nfe xmlns", list));
    EXPECT_FALSE(TagStartsWithListItem("ide", "||"));
    EXPECT_FALSE(TagStartsWithListItem("ide", ""));
}

// True for 30 December 1899 and false for the next day.
TEST(IsNullDate, OnlyTheEmptyDate) {
    EXPECT_TRUE(framework::IsNullDate(1899, 12, 30));
    EXPECT_FALSE(framework::IsNullDate(1899, 12, 31));
}

// Each layout line is "<ID>" followed by the TXT line's fields. Writing groups and fields fills
// the fields of the line whose ID matches the group's, letter case aside, since "a" fills <A> and
// "C02a" fills <C02A>.
TEST_F(GeradorTest, TxtLayoutIsFilledAlongside) {
    TGerador g = MakeGerador();
    g.LayoutArquivoTXT = {"<A>A|versao\xA8|Id\xA8|", "<B>B|cUF\xA8|cNF\xA8|", "<C02A>C02A|CPF\xA8|",
                          "<X>X|unused\xA8|"};
    g.WriteGroupTag("infNFe versao=\"3.10\" Id=\"NFe1\"", "a");
    g.WriteGroupTag("ide", "B");
    g.WriteField(K::vkInteger, "B02", "cUF", 2, 2, 1, 35);
    g.WriteGroupTag("/ide");
    g.WriteGroupTag("dest", "C02a");
    g.WriteField(K::vkText, "C02", "CPF", 0, 11, 1, "123");
    // IDNivel holds the current group's ID in upper case, even though "C02a" was passed.
    EXPECT_EQ("C02A", g.IDNivel);
    g.FinishTxtOutput("NFe1");
    // Only layout lines whose group was written come out, each ended by CR LF, so <X> is dropped.
    // A line starts with the group ID as it was passed ("C02a"), and a field never written, such
    // as cNF, stays empty between its separators.
    EXPECT_EQ("A|3.10||\r\nB|35||\r\nC02a|123|\r\n", g.ArquivoFormatoTXT);
}

}  // namespace
