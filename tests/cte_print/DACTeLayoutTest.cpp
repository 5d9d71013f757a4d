// The DACTE layouts on documents filled in code: which blocks print for
// which kind of CT-e, and how the originating documents run over pages.
#include <gtest/gtest.h>

#include "cte_print/DACTeValues.h"
#include "tests/cte_print/DacteFixture.h"

namespace {

using cte_print::TDACTePage;
using cte_print::TDACTeSettings;
using dactetest::PreparedPages;
using dactetest::Shows;

const char* const kStub = "DECLARO QUE RECEBI OS VOLUMES";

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

TEST(DACTeLayout, ServiceComponentsBeyondTwelveReachThePage)
{
    auto c = dactetest::RoadCTe();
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
    auto normal = dactetest::RoadCTe();
    dactetest::AddInvoiceKeys(*normal, 1);
    auto pages = PreparedPages(*normal, TDACTeSettings{}, TDACTePage::A4);
    EXPECT_TRUE(Shows(pages[0], kStub));
    EXPECT_TRUE(Shows(pages[0], "PRODUTO PREDOMINANTE"));
    EXPECT_FALSE(Shows(pages[0], "CT-e COMPLEMENTADO"));
    EXPECT_TRUE(Shows(pages[0], "CARGA FRACIONADA"));

    auto complement = dactetest::RoadCTe();
    dactetest::AddInvoiceKeys(*complement, 1);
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
    annulment->ide.tpCTe = cte::TzorteTipoCTe::tcAnulacao;
    pages = PreparedPages(*annulment, TDACTeSettings{}, TDACTePage::A4);
    EXPECT_FALSE(Shows(pages[0], kStub));
    EXPECT_FALSE(Shows(pages[0], "PRODUTO PREDOMINANTE"));
    EXPECT_FALSE(Shows(pages[0], "DOCUMENTOS ORIGIN\xC1RIOS"));
}

TEST(DACTeLayout, AirCTePrintsTheAirReceiptWhateverTheStubPosition)
{
    auto c = dactetest::RoadCTe();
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

}  // namespace
