// The DACTE layouts on documents filled in code: which blocks print for
// which kind of CT-e, and how the originating documents run over pages.
#include <gtest/gtest.h>

#include "cte/OrqaCTe.h"
#include "cte_print/DACTeBlocks.h"
#include "cte_print/DACTeValues.h"
#include "report/PageSet.h"
#include "tests/cte_print/DacteFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using cte_print::TDACTePage;
using cte_print::TDACTeSettings;
using dactetest::PreparedPages;
using dactetest::Shows;

// The stub's receipt text; whether a page shows it tells whether the stub block printed there.
const char* const kStub = "DECLARO QUE RECEBI OS VOLUMES";

// True as soon as one page shows the piece; false when none does, and so also for an empty list of
// pages.
bool AnyPageShows(const std::vector<QStringList>& pages, const std::string& piece)
{
    for (const QStringList& page : pages)
        if (Shows(page, piece))
            return true;
    return false;
}

// The compact layout's own captions: its observations heading and the
// protocol caption with the degree sign.
TEST(DACTeLayout, CompactLayoutCaptions)
{
    auto c = dactetest::RoadCTe();
    // Each layout is checked for its own spelling of the observations heading and of the protocol
    // caption, so a caption shared by both papers would fail one of the two checks.
    c->procCTe.cStat = 0;
    const auto a5 = PreparedPages(*c, TDACTeSettings{}, TDACTePage::A5);
    EXPECT_TRUE(Shows(a5[0], "Observa\xE7\xF5" "es - Informa\xE7\xF5" "es Complementares"));
    EXPECT_TRUE(Shows(a5[0], "N\xB0 PROTOCOLO"));
    const auto a4 = PreparedPages(*c, TDACTeSettings{}, TDACTePage::A4);
    EXPECT_TRUE(Shows(a4[0], "OBSERVA\xC7\xD5" "ES"));
    EXPECT_TRUE(Shows(a4[0], "N\xBA PROTOCOLO"));
}

TEST(DACTeLayout, ManyOriginatingDocumentsSpanPagesWithoutLosingOne)
{
    auto c = dactetest::RoadCTe();
    // 301 invoice keys run past two pages on either paper; each key, formatted in groups as the
    // layout prints it, must appear on some page, so none is lost at a page break.
    dactetest::AddInvoiceKeys(*c, 301);
    for (TDACTePage paper : {TDACTePage::A4, TDACTePage::A5}) {
        const auto pages = PreparedPages(*c, TDACTeSettings{}, paper);
        ASSERT_GT(pages.size(), 2u);
        for (int i = 0; i < c->infCTeNorm.infDoc.infNFe.Count(); ++i) {
            const std::string& key = c->infCTeNorm.infDoc.infNFe.ItemAt(i).chave;
            EXPECT_TRUE(AnyPageShows(pages, cte_print::FormatKeyInGroups(key))) << i;
        }
        // Every page carries the header with the document's key.
        for (const QStringList& page : pages)
            EXPECT_TRUE(Shows(page, "4312 0178 4089 6000 0182 5700 1000 0000 0410 0000 0047"));
    }
}

TEST(DACTeLayout, CompactLayoutHoldsFourRowsAPage)
{
    auto c = dactetest::RoadCTe();
    // Keys print two to a row, so 9 keys make five rows; at four rows a page, keys 0 to 7 fill
    // page one and key 8 alone goes to page two, the sheets numbered 01/02 and 02/02.
    dactetest::AddInvoiceKeys(*c, 9);  // five rows
    const auto pages = PreparedPages(*c, TDACTeSettings{}, TDACTePage::A5);
    ASSERT_EQ(pages.size(), 2u);
    auto keyShown = [&](int page, int i) {
        return Shows(pages[page], cte_print::FormatKeyInGroups(c->infCTeNorm.infDoc.infNFe.ItemAt(i).chave));
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(keyShown(0, i)) << i;
    EXPECT_TRUE(keyShown(1, 8));
    EXPECT_TRUE(Shows(pages[0], "01/02"));
    EXPECT_TRUE(Shows(pages[1], "02/02"));
}

// Past 99 pages the sheet number prints whole: 01/101, 100/101, 101/101.
TEST(DACTeLayout, SheetNumberPrintsWholePastNinetyNinePages)
{
    auto c = dactetest::RoadCTe();
    // At eight keys a page, 801 keys fill 100 pages and leave one key for page 101; each sheet
    // label must be a whole text of its page, two digits below 10 (01/101) and all three digits of
    // 100 and 101.
    dactetest::AddInvoiceKeys(*c, 801);  // eight a page: 101 pages
    const auto pages = PreparedPages(*c, TDACTeSettings{}, TDACTePage::A5);
    ASSERT_EQ(pages.size(), 101u);
    const std::pair<int, const char*> sheets[] = {{1, "01/101"}, {10, "10/101"}, {100, "100/101"}, {101, "101/101"}};
    for (const auto& [page, sheet] : sheets)
        EXPECT_TRUE(pages[page - 1].contains(dactetest::Q(sheet))) << sheet;
}

TEST(DACTeLayout, ServiceComponentsBeyondTwelveReachThePage)
{
    auto c = dactetest::RoadCTe();
    // Fifteen components, past twelve: the 13th and the 15th must still print on the first page of
    // both papers.
    for (int i = 0; i < 15; ++i)
        c->vPrest.Comp.AddItem().xNome = "COMPONENTE " + std::to_string(i + 1);
    for (TDACTePage paper : {TDACTePage::A4, TDACTePage::A5}) {
        const auto pages = PreparedPages(*c, TDACTeSettings{}, paper);
        EXPECT_TRUE(Shows(pages[0], "COMPONENTE 13"));
        EXPECT_TRUE(Shows(pages[0], "COMPONENTE 15"));
    }
}

TEST(DACTeLayout, MissingDatesPrintEmpty)
{
    auto c = dactetest::RoadCTe();
    // Both dates are zero and the stub's summary line is on, so each place these dates print is
    // empty; no text on any page may contain 1899, the year a zero date would show.
    c->ide.dhEmi = 0;
    c->infCTeNorm.rodo.dPrev = 0;
    TDACTeSettings settings;
    settings.ExibirResumoCanhoto = true;
    settings.PosCanhoto = framework::TPosRecibo::prRodape;
    for (TDACTePage paper : {TDACTePage::A4, TDACTePage::A5})
        EXPECT_FALSE(AnyPageShows(PreparedPages(*c, settings, paper), "1899"));
}

TEST(DACTeLayout, KindOfCTeChoosesTheBlocks)
{
    // A normal CT-e prints the stub, the predominant product and the fractional-load caption, but
    // no complemented-CT-e block.
    auto normal = dactetest::RoadCTe();
    dactetest::AddInvoiceKeys(*normal, 1);
    auto pages = PreparedPages(*normal, TDACTeSettings{}, TDACTePage::A4);
    EXPECT_TRUE(Shows(pages[0], kStub));
    EXPECT_TRUE(Shows(pages[0], "PRODUTO PREDOMINANTE"));
    EXPECT_FALSE(Shows(pages[0], "CT-e COMPLEMENTADO"));
    EXPECT_TRUE(Shows(pages[0], "CARGA FRACIONADA"));

    auto complement = dactetest::RoadCTe();
    dactetest::AddInvoiceKeys(*complement, 1);
    // A complement CT-e prints the complemented document's block with its key, shows 1.234,50 and
    // the originating documents, and prints no predominant product.
    complement->ide.tpCTe = cte::TzorteTipoCTe::tcComplemento;
    complement->infCteComp.chave = "43120178408960000182570010000000031000000030";
    pages = PreparedPages(*complement, TDACTeSettings{}, TDACTePage::A4);
    EXPECT_TRUE(Shows(pages[0], "CT-e COMPLEMENTADO"));
    EXPECT_TRUE(Shows(pages[0], complement->infCteComp.chave));
    EXPECT_TRUE(Shows(pages[0], "1.234,50"));
    EXPECT_FALSE(Shows(pages[0], "PRODUTO PREDOMINANTE"));
    EXPECT_TRUE(Shows(pages[0], "DOCUMENTOS ORIGIN\xC1RIOS"));
    // The compact layout: header, parties, values and observations only.
    pages = PreparedPages(*complement, TDACTeSettings{}, TDACTePage::A5);
    EXPECT_FALSE(Shows(pages[0], kStub));
    EXPECT_FALSE(Shows(pages[0], "CT-e COMPLEMENTADO"));
    EXPECT_FALSE(Shows(pages[0], "DOCUMENTOS ORIGIN\xC1RIOS"));

    auto annulment = dactetest::RoadCTe();
    dactetest::AddInvoiceKeys(*annulment, 1);
    // An annulment prints neither the stub, the predominant product nor the originating documents.
    annulment->ide.tpCTe = cte::TzorteTipoCTe::tcAnulacao;
    pages = PreparedPages(*annulment, TDACTeSettings{}, TDACTePage::A4);
    EXPECT_FALSE(Shows(pages[0], kStub));
    EXPECT_FALSE(Shows(pages[0], "PRODUTO PREDOMINANTE"));
    EXPECT_FALSE(Shows(pages[0], "DOCUMENTOS ORIGIN\xC1RIOS"));
}

TEST(DACTeLayout, AirCTePrintsTheAirReceiptWhateverTheStubPosition)
{
    auto c = dactetest::RoadCTe();
    // An air CT-e prints its air receipt with EXPEDIDOR / REMETENTE whichever stub position is
    // set; its nMinu 123 prints padded to ten digits as 0000000123, and neither the arrival box
    // nor the fractional-load caption appears.
    c->ide.modal = framework::TzorteModal::mdAereo;
    c->infCTeNorm.aereo.nMinu = 123;
    for (auto position : {framework::TPosRecibo::prCabecalho, framework::TPosRecibo::prRodape}) {
        TDACTeSettings settings;
        settings.PosCanhoto = position;
        const auto pages = PreparedPages(*c, settings, TDACTePage::A4);
        EXPECT_TRUE(Shows(pages[0], "EXPEDIDOR / REMETENTE"));
        EXPECT_FALSE(Shows(pages[0], "CHEGADA DATA/HORA"));
        EXPECT_TRUE(Shows(pages[0], "0000000123"));
        EXPECT_FALSE(Shows(pages[0], "CARGA FRACIONADA"));
    }
}

TEST(DACTeLayout, FullLoadRoadCTePrintsVehiclesDriverAndSeals)
{
    auto c = dactetest::RoadCTe();
    // The full-load box shows SIM only for a layout before 3.00, hence the lowered version; the A4
    // page must also show both plates, the trailer's type as Reboque, the driver's CPF formatted
    // as 123.456.789-09 and the seals joined as L1/L2/.
    c->infCTe.versao = 2;  // lota is a field of the layouts before 3.00
    auto& rodo = c->infCTeNorm.rodo;
    rodo.lota = cte::TzorteLotacao::ltSim;
    auto& truck = rodo.veic.AddItem();
    truck.placa = "ABC1234";
    truck.UF = "RS";
    auto& trailer = rodo.veic.AddItem();
    trailer.placa = "XYZ9876";
    trailer.tpVeic = cte::TzorteTipoVeiculo::tvReboque;
    auto& driver = rodo.moto.AddItem();
    driver.xNome = "JOAO MOTORISTA";
    driver.CPF = "12345678909";
    rodo.lacRodo.AddItem().nLacre = "L1";
    rodo.lacRodo.AddItem().nLacre = "L2";
    const auto a4 = PreparedPages(*c, TDACTeSettings{}, TDACTePage::A4);
    for (const char* piece : {"LOTA\xC7\xC3O", "ABC1234", "XYZ9876", "Reboque", "JOAO MOTORISTA", "123.456.789-09",
                              "L1/L2/"})
        EXPECT_TRUE(Shows(a4[0], piece)) << piece;
    // The compact layout says SIM under LOTAÇÃO but prints no vehicle.
    const auto a5 = PreparedPages(*c, TDACTeSettings{}, TDACTePage::A5);
    EXPECT_TRUE(Shows(a5[0], "SIM"));
    EXPECT_FALSE(Shows(a5[0], "ABC1234"));
}

TEST(DACTeLayout, StubPositionAndSummaryLine)
{
    auto c = dactetest::RoadCTe();
    TDACTeSettings settings;
    settings.PosCanhoto = framework::TPosRecibo::prRodape;
    settings.ExibirResumoCanhoto = true;
    const auto pages = PreparedPages(*c, settings, TDACTePage::A4);
    EXPECT_TRUE(Shows(pages[0], kStub));
    EXPECT_TRUE(Shows(pages[0], "EMIT: TRANSPORTES EXEMPLO LTDA"));
    // At the bottom: after the observations.
    auto position = [&](const char* piece) {
        for (int i = 0; i < pages[0].size(); ++i)
            if (pages[0][i].contains(dactetest::Q(piece)))
                return i;
        return -1;
    };
    EXPECT_GT(position(kStub), position("OBSERVA\xC7\xD5" "ES"));
}

// The texts printed in the box under a caption on a page: those standing in
// the caption's column below it, within two rows, down to the next caption.
// Fails when the caption is not on the page.
::testing::AssertionResult BoxShows(const report::Page& page, const std::string& caption,
                                    const std::vector<std::string>& expected)
{
    // Collects every text item of the page; the first one exactly equal to the caption is the
    // heading.
    const report::TextItem* heading = nullptr;
    std::vector<const report::TextItem*> texts;
    for (const report::PageItem& item : page.items)
        if (const auto* text = std::get_if<report::TextItem>(&item.body)) {
            texts.push_back(text);
            if (!heading && text->text == dactetest::Q(caption))
                heading = text;
        }
    if (!heading)
        return ::testing::AssertionFailure() << "no caption \"" << caption << "\"";
    // Sorted top to bottom by box top plus text origin; stable, so texts at the same height keep
    // their order on the page.
    std::ranges::stable_sort(texts, {}, [](const report::TextItem* t) { return t->box.top() + t->origin.y(); });
    std::vector<std::string> shown;
    for (const report::TextItem* t : texts) {
        // Skipped: the heading itself, any text above it or less than half a unit below it, and
        // any text whose left edge or width differs from the heading's by more than half a unit,
        // that is, outside the caption's column.
        const double below = t->box.top() - heading->box.top();
        if (t == heading || below <= 0.5 || std::abs(t->box.left() - heading->box.left()) > 0.5 ||
            std::abs(t->box.width() - heading->box.width()) > 0.5)
            continue;
        // The box ends at the first text in the heading's font, taken as the next caption, or more
        // than two A4 row heights below the heading; with a row height of 4, a text 8 below is
        // still shown and one 8.5 below ends the scan. The A4 height is used on A5 pages too.
        if (t->font == heading->font || below > 2 * cte_print::A4Metrics().rowHeight)
            break;
        // Blank texts are left out, so an empty box yields an empty list.
        if (!t->text.trimmed().isEmpty())
            shown.push_back(report::FromQString(t->text));
    }
    if (shown == expected)
        return ::testing::AssertionSuccess();
    auto list = [](const std::vector<std::string>& v) {
        std::string all;
        for (const std::string& s : v)
            all += "\"" + s + "\" ";
        return all;
    };
    // The failure lists what the box showed next to what was expected, each text in quotes.
    return ::testing::AssertionFailure() << caption << " shows " << list(shown) << "instead of " << list(expected);
}

// FORMA DE PAGAMENTO, LOTAÇÃO and the insurance's RESPONSÁVEL are fields of
// the layouts before 3.00: a 4.00 road CT-e prints their boxes empty (not a
// code table's first row, "PAGO", "NÃO", "REMETENTE"), a 2.00 document the
// values it holds, on both papers.
TEST(DACTeLayout, BoxesOfTheOldLayoutsPrintWhatTheDocumentHolds)
{
    cte::TOrqaCTe component;
    // The 2.00 document comes from a fixture file; the 4.00 one is the road CT-e with one insurer
    // added, so the insurer's box shows a value in both rows while the three old-layout boxes must
    // stay empty for 4.00.
    component.Documents().LoadDocumentsFromFile(vxtest::FixturesDir() + "dacte/dacte_leiaute_200.xml");
    ASSERT_EQ(component.Documents().Count(), 1);
    const cte::TCTe& layout200 = component.Documents().ItemAt(0).Document();
    auto layout400 = dactetest::RoadCTe();
    cte::TSegCollectionItem& insurance = layout400->infCTeNorm.seg.AddItem();
    insurance.xSeg = "SEGURADORA EXEMPLO";
    const struct {
        const char* document;
        const cte::TCTe* cte;
        const char* payment;
        const char* fullLoad;
        const char* responsible;
    } rows[] = {
        {"4.00", layout400.get(), nullptr, nullptr, nullptr},
        {"2.00", &layout200, "A PAGAR", "SIM", "TOMADOR SERVICO"},
    };
    // A null value stands for an empty box and becomes an empty list for BoxShows to match.
    auto values = [](const char* value) { return value ? std::vector<std::string>{value} : std::vector<std::string>{}; };
    for (const auto& row : rows)
        for (TDACTePage paper : {TDACTePage::A4, TDACTePage::A5}) {
            // Labels any failure with the row's version and its paper.
            SCOPED_TRACE(std::string(row.document) + (paper == TDACTePage::A5 ? " A5" : " A4"));
            // Each paper has its own form, the A5 portrait form or the A4 portrait one; the first
            // page of its PDF preparation is searched.
            std::unique_ptr<cte_print::TfrmDACTeRL> form = paper == TDACTePage::A5
                                                               ? cte_print::TfrmDACTeRLRetratoA5::Create()
                                                               : cte_print::TfrmDACTeRLRetrato::Create();
            form->Setup(*row.cte, TDACTeSettings{}, paper);
            const report::Page& page = form->RLCTe.Prepare(report::OutputKind::Pdf).pages.at(0);
            EXPECT_TRUE(BoxShows(page, "FORMA DE PAGAMENTO", values(row.payment)));
            EXPECT_TRUE(BoxShows(page, "LOTA\xC7\xC3O", values(row.fullLoad)));
            EXPECT_TRUE(BoxShows(page, "RESPONS\xC1VEL", values(row.responsible)));
            EXPECT_TRUE(BoxShows(page, "NOME DA SEGURADORA", {"SEGURADORA EXEMPLO"}));
        }
}

}  // namespace
