// What the DACTE's boxes show, without rendering a page.
#include <gtest/gtest.h>

#include "cte_print/DACTeValues.h"
#include "rtl/FormatSettings.h"
#include "tests/cte_print/DacteFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace cte_print;
using rtl::Currency;

TEST(DACTeValues, DatesTheDocumentDoesNotHoldPrintEmpty)
{
    // Zero stands for a date the document lacks and prints empty, while a real date prints day
    // first: 1 March 2024 gives "01/03/2024".
    EXPECT_EQ(DisplayDateOrEmpty(0), "");
    EXPECT_EQ(EmissionDateTime(0), "");
    EXPECT_EQ(DisplayDateOrEmpty(rtl::EncodeDate(2024, 3, 1)), "01/03/2024");
    auto c = dactetest::RoadCTe();
    c->ide.dhEmi = 0;
    // With no emission time, the receipt summary must not print a date made from zero; the test
    // checks that the year 1899 is absent.
    EXPECT_EQ(BuildReceiptSummary(*c).find("1899"), std::string::npos);
}

// forPag, lota and respSeg are fields of the layouts before 3.00: a
// document of 3.00 or 4.00 prints their boxes empty, not a code table's
// first row.
TEST(DACTeValues, FieldsOfTheOldLayoutsPrintOnlyForThem)
{
    // InsuranceResponsible reads from an insurance item, so one is added here and reused in every
    // row.
    auto c = dactetest::RoadCTe();
    cte::TSegCollectionItem& seg = c->infCTeNorm.seg.AddItem();
    // Version 2.0 prints the texts of the fields' default values. Versions 3.0 and 4.0 print empty
    // boxes whatever the fields hold.
    const struct {
        double versao;
        const char* payment;
        const char* fullLoad;
        const char* responsible;
    } rows[] = {
        {2.0, "PAGO", "N\xC3O", "REMETENTE"},
        {3.0, "", "", ""},
        {4.0, "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.versao);
        c->infCTe.versao = row.versao;
        EXPECT_EQ(PaymentForm(*c), row.payment);
        EXPECT_EQ(FullLoad(*c), row.fullLoad);
        EXPECT_EQ(InsuranceResponsible(*c, seg), row.responsible);
    }
    // Changing the values under 2.0 shows that the texts follow the fields: fpAPagar prints "A
    // PAGAR" and ltSim prints "SIM".
    c->infCTe.versao = 2.0;
    c->ide.forPag = cte::TzorteFormaPagamento::fpAPagar;
    c->infCTeNorm.rodo.lota = cte::TzorteLotacao::ltSim;
    EXPECT_EQ(PaymentForm(*c), "A PAGAR");
    EXPECT_EQ(FullLoad(*c), "SIM");
}

TEST(DACTeValues, EveryServiceComponentIsDealtToAColumn)
{
    auto c = dactetest::RoadCTe();
    // Thirteen components valued 1 to 13 are dealt in turn to three columns, component i going to
    // column (i - 1) mod 3. The first column gets 1, 4, 7, 10 and 13, the others get four each,
    // and the first column's last value is 13, formatted as "13,00".
    for (int i = 0; i < 13; ++i) {
        auto& comp = c->vPrest.Comp.AddItem();
        comp.xNome = "COMP" + std::to_string(i + 1);
        comp.vComp = Currency::FromDouble(i + 1);
    }
    const ComponentColumns columns = DealComponents(*c);
    EXPECT_EQ(columns.names[0], (std::vector<std::string>{"COMP1", "COMP4", "COMP7", "COMP10", "COMP13"}));
    EXPECT_EQ(columns.names[1].size(), 4u);
    EXPECT_EQ(columns.names[2].size(), 4u);
    EXPECT_EQ(columns.values[0].back(), "13,00");
}

TEST(DACTeValues, KeysKeepTheirLettersAndFileNamesOnlyDigits)
{
    // The "CTe" prefix is dropped and letters are upper-cased, so the trailing "x" becomes "X";
    // letters stay in the key.
    EXPECT_EQ(AccessKeyOfId("CTe43260312ABC34500019857001000000001100000001x"),
              "43260312ABC34500019857001000000001100000001X");
    // Groups of four run from the left and the last group keeps what is left, so nine characters
    // give groups of 4, 4 and 1.
    EXPECT_EQ(FormatKeyInGroups("12ABC3456"), "12AB C345 6");
    // Only digits reach the file name: "CTe35../../tmp/x12" keeps 3, 5, 1 and 2, so no path
    // characters end up in "3512-cte.pdf".
    EXPECT_EQ(DactePdfFileName("CTe35../../tmp/x12"), "3512-cte.pdf");
    EXPECT_EQ(DactePdfFileName("CTe43120178408960000182570010000000041000000047"),
              "43120178408960000182570010000000041000000047-cte.pdf");
}

TEST(DACTeValues, QuantitiesGoToTheirColumnsByUnitAndKind)
{
    auto c = dactetest::RoadCTe();
    struct Row {
        framework::TUnidMed unit;
        const char* kind;
        double q;
    };
    // The kind is matched regardless of case and surrounding blanks, so " peso bruto " counts as
    // gross weight. Tonnes are turned into kilograms: 1.5 t prints as "1.500,000".
    for (const Row& r : {Row{framework::TUnidMed::uTON, " peso bruto ", 1.5},
                         Row{framework::TUnidMed::uKG, "PESO BC", 20},
                         Row{framework::TUnidMed::uKG, "PESO REAL", 3},
                         Row{framework::TUnidMed::uM3, "M3", 4.25},
                         Row{framework::TUnidMed::uUNIDADE, "CAIXAS", 2}}) {
        auto& q = c->infCTeNorm.infCarga.infQ.AddItem();
        q.cUnid = r.unit;
        q.tpMed = r.kind;
        q.qCarga = Currency::FromDouble(r.q);
    }
    const QuantityColumns columns = DescribeQuantities(*c);
    // Quantities print with three decimals and Brazilian separators. A kind that is not a weight
    // or M3 goes to the last column with its name after a slash, as in "2,000/CAIXAS".
    EXPECT_EQ(columns[0], std::vector<std::string>{"1.500,000"});
    EXPECT_EQ(columns[1], std::vector<std::string>{"20,000"});
    EXPECT_EQ(columns[2], std::vector<std::string>{"3,000"});
    EXPECT_EQ(columns[3], std::vector<std::string>{"4,250"});
    EXPECT_EQ(columns[4], std::vector<std::string>{"2,000/CAIXAS"});
}

TEST(DACTeValues, WatermarkFollowsEnvironmentStatusAndSetting)
{
    struct Case {
        framework::TzorTipoAmbiente tpAmb;
        int cStat;
        bool cancelada;
        bool a5;
        const char* expected;
    };
    const auto prod = framework::TzorTipoAmbiente::taProducao;
    const auto homolog = framework::TzorTipoAmbiente::taHomologacao;
    // Homologation always prints its notice, with CANCELADO or DENEGADO after it on a new line. In
    // production, status 0 prints the not-sent text, 100 prints nothing and 204 prints its
    // xMotivo. The cancelada flag cancels only when a5 is false, while status 101 cancels on both
    // papers and status 110 prints DENEGADO.
    for (const Case& k : {Case{homolog, 101, true, false, "AMBIENTE DE HOMOLOGA\xC7\xC3O - SEM VALOR FISCAL\r\nCT-e CANCELADO"},
                          Case{homolog, 100, false, false, "AMBIENTE DE HOMOLOGA\xC7\xC3O - SEM VALOR FISCAL"},
                          Case{homolog, 0, false, false, "AMBIENTE DE HOMOLOGA\xC7\xC3O - SEM VALOR FISCAL"},
                          Case{homolog, 110, false, true, "AMBIENTE DE HOMOLOGA\xC7\xC3O - SEM VALOR FISCAL\r\nCT-e DENEGADO"},
                          Case{prod, 0, false, false, "CT-E N\xC3O ENVIADO PARA SEFAZ"},
                          Case{prod, 100, false, false, ""},
                          Case{prod, 204, false, false, "Rejeicao"},
                          Case{prod, 100, true, false, "CT-e CANCELADO"},
                          Case{prod, 100, true, true, ""},
                          Case{prod, 101, false, true, "CT-e CANCELADO"},
                          Case{prod, 110, false, false, "CT-e DENEGADO"}}) {
        auto c = dactetest::RoadCTe();
        c->ide.tpAmb = k.tpAmb;
        c->procCTe.cStat = k.cStat;
        // Every case gets a motive, so only the statuses that print it show "Rejeicao".
        c->procCTe.xMotivo = "Rejeicao";
        EXPECT_EQ(WatermarkText(*c, k.cancelada, k.a5), k.expected) << k.cStat;
    }
    // A cancellation registered in the file, in either environment.
    auto c = dactetest::RoadCTe();
    // A cancellation protocol in the file cancels on its own, even with status 100, the flag false
    // and the A5 paper. In homologation the notice comes first.
    c->nProtCancelamento = "342240000000123";
    EXPECT_EQ(WatermarkText(*c, false, true), "CT-e CANCELADO");
    c->ide.tpAmb = homolog;
    EXPECT_EQ(WatermarkText(*c, false, true), "AMBIENTE DE HOMOLOGA\xC7\xC3O - SEM VALOR FISCAL\r\nCT-e CANCELADO");
}

// The protocol box of a CT-e whose file registers its cancellation: the
// cancellation's protocol and time on both papers, unless ProtocoloCTE
// names one.
TEST(DACTeValues, ProtocolBoxOfARegisteredCancellation)
{
    // Brazilian settings make the date-time print day first, and they hold only until the end of
    // the test.
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    auto c = dactetest::RoadCTe();
    c->nProtCancelamento = "342240000000123";
    c->dhRegCancelamento = rtl::EncodeDateTime(2024, 3, 28, 9, 10, 15);
    TDACTeSettings s;
    for (bool a5 : {false, true}) {
        // Both papers show the cancellation's caption and value: the protocol, three blanks, then
        // the registration time as dd/mm/yyyy hh:mm:ss.
        const ProtocolBox box = DecideProtocolBox(*c, s, a5);
        EXPECT_EQ(box.caption, "PROTOCOLO DE HOMOLOGA\xC7\xC3O DE CANCELAMENTO");
        EXPECT_EQ(box.value, "342240000000123   28/03/2024 09:10:15");
    }
    // A protocol in the settings takes the place of the registered cancellation's value.
    s.ProtocoloCTE = "PROTOCOLO INFORMADO";
    EXPECT_EQ(DecideProtocolBox(*c, s).value, "PROTOCOLO INFORMADO");
}

TEST(DACTeValues, ProtocolBoxByEmissionTypeAndStatus)
{
    auto c = dactetest::RoadCTe();
    TDACTeSettings s;
    // The contingency key is not shown while the CT-e is authorized normally; under FSDA below it
    // prints in nine groups of four.
    s.ContingencyKey = "123456789012345678901234567890123456";
    ProtocolBox box = DecideProtocolBox(*c, s);
    EXPECT_EQ(box.caption, "PROTOCOLO DE AUTORIZA\xC7\xC3O DE USO");
    EXPECT_EQ(box.value, "143120000000001   ");  // no receipt time: nothing after the number
    EXPECT_FALSE(box.secondBarcodeVisible);
    {
        const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
        // Once the receipt time is set, it follows the number after the three blanks.
        c->procCTe.dhRecbto = rtl::EncodeDateTime(2024, 3, 27, 10, 31, 5);
        EXPECT_EQ(DecideProtocolBox(*c, s).value, "143120000000001   27/03/2024 10:31:05");
    }

    s.ProtocoloCTE = "PROTOCOLO INFORMADO";
    EXPECT_EQ(DecideProtocolBox(*c, s).value, "PROTOCOLO INFORMADO");

    // FSDA with status 0 replaces the protocol with the CT-e's data: the contingency key grouped
    // in fours. On A4 the box also shows the second barcode and hides the authenticity text.
    c->ide.tpEmis = framework::TzorTipoEmissao::teFSDA;
    c->procCTe.cStat = 0;
    box = DecideProtocolBox(*c, s);
    EXPECT_EQ(box.caption, "DADOS DO CT-E");
    EXPECT_EQ(box.value, "1234 5678 9012 3456 7890 1234 5678 9012 3456");
    EXPECT_TRUE(box.secondBarcodeVisible);
    EXPECT_FALSE(box.authenticityVisible);
    box = DecideProtocolBox(*c, s, true);  // the compact layout never prints the second barcode
    EXPECT_FALSE(box.secondBarcodeVisible);
    EXPECT_TRUE(box.authenticityVisible);

    // Under DPEC the A5 box shows the registration number, which comes from the ProtocoloCTE set
    // above.
    c->ide.tpEmis = framework::TzorTipoEmissao::teDPEC;
    EXPECT_EQ(DecideProtocolBox(*c, s, true).caption, "N\xDAMERO DE REGISTRO DPEC");
    EXPECT_EQ(DecideProtocolBox(*c, s, true).value, "PROTOCOLO INFORMADO");
}

TEST(DACTeValues, TaxValuesBySituation)
{
    auto c = dactetest::RoadCTe();
    c->imp.ICMS.SituTrib = framework::TzorCSTIcms::cst20;
    // Clearing ICMS20 first leaves only the four values below set.
    c->imp.ICMS.ICMS20 = {};
    c->imp.ICMS.ICMS20.pRedBC = Currency::FromDouble(10);
    c->imp.ICMS.ICMS20.vBC = Currency::FromDouble(900);
    c->imp.ICMS.ICMS20.pICMS = Currency::FromDouble(12);
    c->imp.ICMS.ICMS20.vICMS = Currency::FromDouble(108);
    TaxValues t = DescribeTaxValues(*c);
    EXPECT_EQ(t.redBC, "10,00");
    EXPECT_EQ(t.vBC, "900,00");
    EXPECT_EQ(t.vICMS, "108,00");
    EXPECT_EQ(t.vICMSST, "");

    // CST 60 shows only the retained ST, and the CST 20 values still in the document no longer
    // print.
    c->imp.ICMS.SituTrib = framework::TzorCSTIcms::cst60;
    c->imp.ICMS.ICMS60.vICMSSTRet = Currency::FromDouble(5);
    t = DescribeTaxValues(*c);
    EXPECT_EQ(t.vICMSST, "5,00");
    EXPECT_EQ(t.vICMS, "");

    // CST 45 prints none of the five boxes, so their concatenation is empty.
    c->imp.ICMS.SituTrib = framework::TzorCSTIcms::cst45;
    t = DescribeTaxValues(*c);
    EXPECT_EQ(t.vBC + t.pICMS + t.vICMS + t.redBC + t.vICMSST, "");
}

TEST(DACTeValues, TextsBreakLinesAtBrTagsAndSemicolons)
{
    auto c = dactetest::RoadCTe();
    // Both the escaped br tag and the semicolon become CRLF.
    c->Compl.xObs = "linha 1&lt;br&gt;linha 2;linha 3";
    EXPECT_EQ(ObservationText(*c, false), "linha 1\r\nlinha 2\r\nlinha 3");
    c->ide.tpEmis = framework::TzorTipoEmissao::teDPEC;
    c->procCTe.cStat = 0;
    // A DPEC CT-e with no status and the second argument true gets the contingency and EPEC
    // notices added.
    const std::string text = ObservationText(*c, true);
    EXPECT_NE(text.find("DACTE em Conting\xEAncia"), std::string::npos);
    EXPECT_NE(text.find("EPEC regularmente recebida"), std::string::npos);

    auto& obs = c->Compl.ObsCont.AddItem();
    obs.xCampo = "Campo";
    obs.xTexto = "valor";
    // Each ObsCont entry prints as "xCampo: xTexto", and the air modal leaves the box empty.
    EXPECT_EQ(IssuerReservedText(*c), "Campo: valor");
    c->ide.modal = framework::TzorteModal::mdAereo;
    EXPECT_EQ(IssuerReservedText(*c), "");
}

TEST(DACTeValues, IssuerLinesAndSeals)
{
    auto c = dactetest::RoadCTe();
    // The number "0" is dropped along with its comma, while an empty number keeps the ", " after
    // the street.
    c->Emit.enderEmit.nro = "0";
    EXPECT_EQ(IssuerLines(*c, "", "").front(), "RUA DAS FLORES");
    c->Emit.enderEmit.nro = "";
    EXPECT_EQ(IssuerLines(*c, "", "").front(), "RUA DAS FLORES, ");
    // Site and e-mail, when given, are the last two lines, each with its caption.
    const auto lines = IssuerLines(*c, "www.exemplo.com.br", "a@b.com");
    EXPECT_EQ(lines[lines.size() - 2], "SITE: www.exemplo.com.br");
    EXPECT_EQ(lines.back(), "E-MAIL: a@b.com");

    c->infCTeNorm.rodo.lacRodo.AddItem().nLacre = "L1";
    c->infCTeNorm.rodo.lacRodo.AddItem().nLacre = "L2";
    // Each seal is followed by a slash, including the last one.
    EXPECT_EQ(RoadSeals(*c), "L1/L2/");
}

TEST(DACTeValues, ServiceTakerFromToma4OrTheRoleToma03Names)
{
    auto c = dactetest::RoadCTe();
    // toma03 names the sender, so the taker is the sender. Once toma03 says Outros, the name comes
    // from toma4 and stays empty until toma4 is filled.
    EXPECT_EQ(DescribeTaker(*c).name, "REMETENTE EXEMPLO SA");
    EXPECT_EQ(TakerRole(*c), "REMETENTE");
    c->ide.toma03.Toma = cte::TzorteTomador::tmOutros;
    EXPECT_EQ(DescribeTaker(*c).name, "");
    c->ide.toma4.xNome = "OUTRO TOMADOR";
    c->ide.toma4.toma = cte::TzorteTomador::tmOutros;
    c->ide.toma4.enderToma.xLgr = "RUA A";
    c->ide.toma4.enderToma.nro = "1";
    EXPECT_EQ(DescribeTaker(*c).name, "OUTRO TOMADOR");
    EXPECT_EQ(DescribeTaker(*c).address1, "RUA A, 1");
}

// Addresses and the system line join the parts that exist: no separator
// before, after or between missing parts.
TEST(DACTeValues, AddressesJoinOnlyThePartsThatExist)
{
    auto c = dactetest::RoadCTe();
    cte::TEndereco& a = c->rem.enderReme;
    const struct {
        const char* xLgr;
        const char* nro;
        const char* xCpl;
        const char* xBairro;
        const char* line2;
        const char* takerLine;
    } rows[] = {
        {"RODOVIA SC FANTASMA", "122", "", "TESTE", "TESTE", "RODOVIA SC FANTASMA, 122 - TESTE"},
        {"RUA A", "1", "FUNDOS", "CENTRO", "FUNDOS - CENTRO", "RUA A, 1 - FUNDOS - CENTRO"},
        {"RUA A", "", "", "", "", "RUA A"},
        {"", "", "", "CENTRO", "CENTRO", "CENTRO"},
    };
    // RoadCTe's taker is the sender, so each address change shows up in two places. It appears in
    // the sender's second line (complement and district) and in the taker's first line (street,
    // number, complement, district). With only a street, the line is just "RUA A", with no comma.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.takerLine);
        a.xLgr = row.xLgr;
        a.nro = row.nro;
        a.xCpl = row.xCpl;
        a.xBairro = row.xBairro;
        EXPECT_EQ(DescribeParty(*c, Party::Sender).address2, row.line2);
        EXPECT_EQ(DescribeTaker(*c).address1, row.takerLine);
    }
    TDACTeSettings s;
    // The system line is empty on default settings, shows the system alone once it is set, and
    // adds the user after " - ".
    EXPECT_EQ(SystemLine(s), "");
    s.Sistema = "Brevant Quillo";
    EXPECT_EQ(SystemLine(s), "Brevant Quillo");
    s.Usuario = "ANA";
    EXPECT_EQ(SystemLine(s), "Brevant Quillo - ANA");
}

// A weight given in tonnes and in kilograms (or twice in tonnes) is one
// weight and prints once, in kilograms.
TEST(DACTeValues, AWeightInTonnesAndKilogramsPrintsOnce)
{
    auto c = dactetest::RoadCTe();
    const struct {
        framework::TUnidMed unit;
        const char* kind;
        double q;
    } rows[] = {
        {framework::TUnidMed::uTON, "PESO BRUTO", 1.072},
        {framework::TUnidMed::uKG, "PESO BRUTO", 1072.02},
        {framework::TUnidMed::uTON, "PESO BRUTO", 1.072},
        {framework::TUnidMed::uTON, "PESO LIQUIDO", 1.0568},
        {framework::TUnidMed::uKG, "PESO BRUTO", 80},
    };
    // The gross weights of 1.072 t and 1072.02 kg, and the second 1.072 t, count as one weight and
    // print once with the kilogram figure, "1.072,020". The 80 kg entry differs and prints on its
    // own. The net weight of 1.0568 t lands in the third column as "1.056,800".
    for (const auto& r : rows) {
        auto& q = c->infCTeNorm.infCarga.infQ.AddItem();
        q.cUnid = r.unit;
        q.tpMed = r.kind;
        q.qCarga = Currency::FromDouble(r.q);
    }
    const QuantityColumns columns = DescribeQuantities(*c);
    EXPECT_EQ(columns[0], (std::vector<std::string>{"1.072,020", "80,000"}));
    EXPECT_EQ(columns[2], std::vector<std::string>{"1.056,800"});
}

}  // namespace
