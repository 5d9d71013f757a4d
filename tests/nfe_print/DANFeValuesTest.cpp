/*
 * Checks the layout-free decisions behind the DANFE form. DecideKeyBox sets status, protocol and
 * contingency fields. Other functions build each item's situation code, amounts and description,
 * split the additional data into footer and continuation lines, and format party addresses, stub
 * sentences and instalment slots. Each takes plain document data plus a TDANFeFormSettings copied
 * from a fresh TOrqaNFeDANFeRL, and returns strings or flags, so the tests compare exact text.
 * Brazilian format settings are set wherever dates, currency or separators appear in the expected
 * text.
 */
#include <gtest/gtest.h>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeValues.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoEmissao;

// Copies the settings of a newly built TOrqaNFeDANFeRL. Every test thus starts from that
// component's defaults and changes only its own copy.
TDANFeFormSettings Defaults()
{
    TOrqaNFeDANFeRL component;
    return TDANFeFormSettings::From(component);
}

TEST(KeyBox, StatusByProtocolAndEmissionType)
{
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    const TDANFeFormSettings settings = Defaults();
    nfe::TNFe nfe;
    // cStat 100 with a protocol is the authorised case. No status band shows, the key barcode is
    // visible, and the protocol value is the number, a blank, then dhRecbto as date and time.
    nfe.procNFe.cStat = 100;
    nfe.procNFe.nProt = "135180557351415";
    nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2018, 8, 17, 15, 29, 34);
    KeyBoxState k = DecideKeyBox(nfe, settings, nullptr);
    EXPECT_FALSE(k.statusVisible);
    EXPECT_TRUE(k.keyBarcodeVisible);
    EXPECT_EQ(k.protocolCaption, "PROTOCOLO DE AUTORIZAÇÃO DE USO");
    EXPECT_EQ(k.protocolValue, "135180557351415 17/08/2018 15:29:34");
    EXPECT_EQ(k.consultationVisible, (std::array<bool, 3>{true, true, true}));
    EXPECT_FALSE(k.noticeVisible);
    nfe.procNFe.dhRecbto = 0;  // no reception time: the number alone, never 30/12/1899
    EXPECT_EQ(DecideKeyBox(nfe, settings, nullptr).protocolValue, "135180557351415");

    // cStat 101 reads as a cancellation: the status says so, the key barcode hides, and the
    // protocol caption switches to the cancellation wording.
    nfe.procNFe.cStat = 101;
    k = DecideKeyBox(nfe, settings, nullptr);
    EXPECT_TRUE(k.statusVisible);
    EXPECT_EQ(k.statusText, "NF-e CANCELADA");
    EXPECT_FALSE(k.keyBarcodeVisible);
    EXPECT_EQ(k.protocolCaption, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");

    nfe.procNFe.cStat = 302;
    EXPECT_EQ(DecideKeyBox(nfe, settings, nullptr).statusText, "NF-e DENEGADA");

    // A cStat with no wording of its own shows xMotivo as the status and hides the protocol, with
    // its value left empty.
    nfe.procNFe.cStat = 999;
    nfe.procNFe.xMotivo = "Rejeição qualquer";
    k = DecideKeyBox(nfe, settings, nullptr);
    EXPECT_EQ(k.statusText, "Rejeição qualquer");
    EXPECT_FALSE(k.protocolVisible);
    EXPECT_EQ(k.protocolValue, "");

    // A default TProcNFe carries no status. The status says the document was not sent, and the
    // barcode, the protocol and all three consultation lines are hidden.
    nfe.procNFe = nfe::TProcNFe();  // a bare document
    k = DecideKeyBox(nfe, settings, nullptr);
    EXPECT_EQ(k.statusText, "NF-E NÃO ENVIADA PARA SEFAZ");
    EXPECT_FALSE(k.keyBarcodeVisible);
    EXPECT_FALSE(k.protocolVisible);
    EXPECT_EQ(k.consultationVisible, (std::array<bool, 3>{false, false, false}));

    // NFeCancelada in the settings forces the cancelled band and status, even for that unsent
    // document.
    TDANFeFormSettings cancelled = settings;
    cancelled.NFeCancelada = true;
    k = DecideKeyBox(nfe, cancelled, nullptr);
    EXPECT_TRUE(k.cancelledBandVisible);
    EXPECT_EQ(k.statusText, "NF-e CANCELADA");
}

TEST(KeyBox, ContingencyPrintsItsDataAndTheEntryLine)
{
    const TDANFeFormSettings settings = Defaults();
    nfe::TOrqaNFe component;
    nfe::TNFe nfe;
    // An SVCAN emission with dhCont and xJust takes the contingency path. A component is passed
    // because the second barcode comes from its ContingencyKey.
    nfe.Ide.tpEmis = TzorTipoEmissao::teSVCAN;
    nfe.Ide.dhCont = rtl::EncodeDateTime(2024, 6, 11, 23, 30, 41);
    nfe.Ide.xJust = "Teste";
    nfe.Dest.EnderDest.UF = "RS";
    nfe.procNFe.cStat = 100;
    const KeyBoxState k = DecideKeyBox(nfe, settings, &component);
    EXPECT_EQ(k.protocolCaption, "DADOS DA NF-E");
    EXPECT_EQ(k.contingencyBarcode, component.ContingencyKey(nfe));
    // The protocol value shows the contingency barcode in groups of four: its first 9 characters
    // are two groups with a blank between.
    EXPECT_EQ(k.protocolValue.substr(0, 9), k.contingencyBarcode.substr(0, 4) + " " + k.contingencyBarcode.substr(4, 4));
    EXPECT_TRUE(k.noticeVisible);
    // The entry line gives dhCont as date and time, then xJust after the reason caption.
    EXPECT_EQ(k.contingencyEntry,
              "Data / Hora da entrada em contingência: 11/06/2024 23:30:41 Motivo contingência: Teste");
    EXPECT_TRUE(k.keyBarcodeVisible);
}

TEST(ItemValues, SituationAmountsAndPercentages)
{
    nfe::TDetCollectionItem item;
    item.Imposto.ICMS.orig = framework::TzorOrigemMercadoria::oeNacional;
    item.Imposto.ICMS.CSOSN = framework::TzorCSOSNIcms::csosn102;
    item.Imposto.ICMS.CST = framework::TzorCSTIcms::cst00;
    // Simples Nacional regimes, MEI included, print orig followed by the CSOSN: 0 and 102 give
    // 0102. The normal regime prints orig followed by the CST: 000.
    EXPECT_EQ(ItemSituation(item, framework::TzorCRT::crtSimplesNacional), "0102");
    EXPECT_EQ(ItemSituation(item, framework::TzorCRT::crtSimplesNacionalMEI), "0102");  // layout 4.00's MEI
    EXPECT_EQ(ItemSituation(item, framework::TzorCRT::crtRegimeNormal), "000");

    TDANFeFormSettings s = Defaults();
    item.Prod.vProd = rtl::Currency(100);
    item.Prod.vDesc = rtl::Currency(10);
    // Without the percentage option the pair is vDesc and vProd less vDesc: 100 minus 10 gives
    // 10,00 and 90,00. With ImprimirDescPorc it becomes vProd and vDesc as a share of vProd: 25 of
    // 100 gives 100,00 and 25,00.
    EXPECT_EQ(ItemAmounts(item.Prod, s), std::make_pair(std::string("10,00"), std::string("90,00")));
    s.ImprimirDescPorc = true;  // a percentage: the total column keeps vProd
    item.Prod.vDesc = rtl::Currency(25);
    EXPECT_EQ(ItemAmounts(item.Prod, s), std::make_pair(std::string("100,00"), std::string("25,00")));
    item.Prod.vProd = rtl::Currency(0);  // no product value: no percentage, never NaN or INF
    EXPECT_EQ(ItemAmounts(item.Prod, s), std::make_pair(std::string("0,00"), std::string("0,00")));
}

TEST(ItemValues, DescriptionWithItsDetailFacts)
{
    TDANFeFormSettings s = Defaults();
    nfe::TDetCollectionItem item;
    item.Prod.xProd = "PRODUTO";
    item.infAdProd = "A;B";
    // infAdProd is split at each ';', and every piece follows xProd on its own \r\n line.
    EXPECT_EQ(ItemDescription(item, s), "PRODUTO\r\nA\r\nB");

    item.infAdProd.clear();
    item.Prod.veicProd.xCor = "AZUL";  // no chassis: no vehicle facts
    EXPECT_EQ(ItemDescription(item, s), "PRODUTO");
    item.Prod.veicProd.chassi = "9BW";
    // Once a chassis is present, the vehicle facts print as caption-value pairs, each ended by
    // \r\n.
    EXPECT_NE(ItemDescription(item, s).find("CHASSI: 9BW\r\nNOME DA COR: AZUL\r\n"), std::string::npos);

    // Without line breaks the facts are joined by ' - '. DetVeiculos picks which facts appear, and
    // they come out chassis first, then colour, then restriction.
    s.QuebraLinhaEmDetalhamentoEspecifico = false;
    s.DetVeiculos = TDetVeiculos{TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor, TDetVeiculo::dv_tpRest};
    item.Prod.veicProd.tpRest = 0;
    const std::string line = ItemDescription(item, s);
    // Only the text before the restriction caption is compared, so the wording for tpRest 0 stays
    // outside this check.
    EXPECT_EQ(line.substr(0, line.find("RESTRIÇÃO")), "PRODUTO - CHASSI: 9BW - NOME DA COR: AZUL - ");

    nfe::TDetCollectionItem medicine;
    medicine.Prod.xProd = "REMEDIO";
    auto& batch = medicine.Prod.med.AddItem();
    batch.nLote = "L1";
    s = Defaults();
    // A med entry holding only a lot number still prints its LOTE caption.
    const std::string text = ItemDescription(medicine, s);
    EXPECT_NE(text.find("LOTE: L1"), std::string::npos);
    EXPECT_EQ(text.find("1899"), std::string::npos);  // absent dates print empty
}

// Layout 4.00 keeps the lots in rastro and only the ANVISA code and the
// price in med: each lot prints in the medicine wording on a line of its own,
// and no empty lot field is made up from med.
TEST(ItemValues, LotsOfLayout400PrintInTheMedicineWording)
{
    // Brazilian settings fix the ',' in QTD and the short date that FormatDateTime gives for
    // ddddd, used by FAB and VAL.
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    TDANFeFormSettings s = Defaults();
    s.QuebraLinhaEmDetalhamentoEspecifico = false;
    nfe::TDetCollectionItem item;
    item.Prod.xProd = "REMEDIO";
    auto& first = item.Prod.rastro.AddItem();
    first.nLote = "10252024";
    first.qLote = rtl::Currency(200);
    first.dFab = rtl::EncodeDate(2024, 5, 1);
    first.dVal = rtl::EncodeDate(2027, 1, 25);
    auto& second = item.Prod.rastro.AddItem();
    second.nLote = "20252025";
    second.qLote = rtl::Currency(100);
    const std::string lots = ItemDescription(item, s);
    // The first lot stays on xProd's line, in LOTE, QTD, FAB, VAL order, with its quantity at
    // three decimals.
    EXPECT_EQ(lots.substr(0, lots.find("\r\n")),
              "REMEDIO - LOTE: 10252024 - QTD: 200,000 - FAB: " + rtl::FormatDateTime("ddddd", first.dFab) +
                  " - VAL: " + rtl::FormatDateTime("ddddd", first.dVal));
    // The second lot, without dates, opens a line of its own and keeps both date captions with
    // nothing after them.
    EXPECT_NE(lots.find("\r\nLOTE: 20252025 - QTD: 100,000 - FAB:  - VAL: "), std::string::npos) << lots;

    auto& medicine = item.Prod.med.AddItem();  // 4.00: no batch, a price
    medicine.cProdANVISA = "123456789";
    medicine.vPMC = rtl::Currency(120);
    const std::string withPrice = ItemDescription(item, s);
    // The med entry adds only its PMC, as R$ with two decimals, on the last line. None of its
    // empty lot fields are printed.
    EXPECT_EQ(withPrice.substr(withPrice.rfind("\r\n") + 2), "PMC: R$120,00");
    EXPECT_EQ(withPrice.find("LOTE:  -"), std::string::npos);
    EXPECT_EQ(withPrice.find("QTD: 0,000"), std::string::npos);

    // With no lots and a zero vPMC, the description is xProd alone.
    item.Prod.rastro.Clear();
    medicine.vPMC = rtl::Currency();  // nothing held: nothing printed
    EXPECT_EQ(ItemDescription(item, s), "REMEDIO");
}

// A detail text that follows one ending its line opens no empty line (with
// line breaks) and no line opening with its separator (without them).
TEST(ItemValues, DetailTextsFollowEachOtherWithoutAnEmptyLine)
{
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    nfe::TDetCollectionItem item;
    item.Prod.xProd = "FLIPOVER";
    auto& lot = item.Prod.rastro.AddItem();
    lot.nLote = "10252024";
    lot.qLote = rtl::Currency(200);
    item.Prod.comb.cProdANP = 510101001;
    item.Prod.comb.UFcons = "SP";
    // Both line-break settings run, and SCOPED_TRACE names the one that fails. The lot's text ends
    // a line, and the ANP code must follow on the next line with no empty line and no leading ' -
    // '.
    for (const bool breaks : {true, false}) {
        SCOPED_TRACE(breaks);
        TDANFeFormSettings s = Defaults();
        s.QuebraLinhaEmDetalhamentoEspecifico = breaks;
        const std::string text = ItemDescription(item, s);
        EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("\r\n - "), std::string::npos) << text;
        EXPECT_NE(text.find("\r\nCÓD. PRODUTO ANP: 510101001"), std::string::npos) << text;
    }
}

TEST(AdditionalData, FifteenLinesSplitIntoTenAndAContinuation)
{
    std::vector<std::string> entries;
    for (int i = 1; i <= 15; ++i)
        entries.push_back("linha" + std::to_string(i) + ";");
    // The footer is 81 wide and holds 10 lines; the continuation is 129 wide. Fifteen short
    // entries take one line each. The first 10 fill the footer with their ';' dropped, and the
    // other 5 move to the continuation.
    const AdditionalDataSplit split = SplitAdditionalData(entries, 81, 10, 129);
    ASSERT_EQ(split.footer.size(), 10u);
    EXPECT_EQ(split.footer[0], "linha1");  // ";" removed
    ASSERT_EQ(split.continuation.size(), 5u);
    EXPECT_EQ(split.continuation[4], "linha15");

    // The rest of an entry the footer cuts is rejoined and rewrapped to the
    // continuation's width.
    const AdditionalDataSplit rejoined = SplitAdditionalData({"um dois tres quatro"}, 8, 1, 129);
    // At width 8 with one footer line, "um dois " fills the footer. The rest, "tres quatro", is
    // rewrapped at 129 into a single continuation line.
    EXPECT_EQ(rejoined.footer, (std::vector<std::string>{"um dois "}));
    EXPECT_EQ(rejoined.continuation, (std::vector<std::string>{"tres quatro"}));
}

// Each entry starts on a line of its own, in the footer and in the
// continuation alike: what a box continued never runs on from the last
// instalment or the taxpayer's text.
TEST(AdditionalData, EachEntryStartsOnALineOfItsOwn)
{
    const std::vector<std::string> entries{"INSCRIÇÃO SUFRAMA: 123", "um dois tres quatro cinco seis",
                                           "DUPLICATAS: 119 - 01/04/2030 - 1.119,20; 120 - 01/05/2030 - 1.120,20",
                                           "MUNICÍPIO: (...) DO NORTE", "VOLUME 2: ESPÉCIE: CAIXA"};
    // At width 15 with three footer lines, the SUFRAMA entry wraps into two lines. The next entry
    // fills the third line and carries its rest over.
    const AdditionalDataSplit split = SplitAdditionalData(entries, 15, 3, 40);
    EXPECT_EQ(split.footer, (std::vector<std::string>{"INSCRIÇÃO ", "SUFRAMA: 123", "um dois tres "}));
    // The instalment entry breaks at its ';' into two continuation lines. Each remaining entry
    // fits the 40 width whole.
    EXPECT_EQ(split.continuation,
              (std::vector<std::string>{"quatro cinco seis", "DUPLICATAS: 119 - 01/04/2030 - 1.119,20",
                                        "120 - 01/05/2030 - 1.120,20", "MUNICÍPIO: (...) DO NORTE",
                                        "VOLUME 2: ESPÉCIE: CAIXA"}));
}

TEST(AdditionalData, NotesAndProcessesJoinedBySemicolons)
{
    nfe::TNFe nfe;
    nfe.Dest.ISUF = "123";
    nfe.InfAdic.infAdFisco = "FISCO";
    auto& obs = nfe.InfAdic.obsCont.AddItem();
    obs.xCampo = "Pedido";
    obs.xTexto = "42";
    nfe.InfAdic.infCpl = "COMPLEMENTO";
    // ISUF makes an entry of its own. infAdFisco, each obsCont as "xCampo: xTexto", and infCpl are
    // joined by "; " into one second entry.
    const auto entries = AdditionalDataEntries(nfe);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "INSCRIÇÃO SUFRAMA: 123");
    EXPECT_EQ(entries[1], "FISCO; Pedido: 42; COMPLEMENTO");
    const AdditionalDataSplit split = SplitAdditionalData(entries, 81, 10, 129);
    // Splitting turns each "; " into a line end, so the second entry gives three footer lines
    // after the SUFRAMA one.
    EXPECT_EQ(split.footer, (std::vector<std::string>{"INSCRIÇÃO SUFRAMA: 123", "FISCO", "Pedido: 42", "COMPLEMENTO"}));
}

// A document issued in contingency and authorised later carries its
// authorisation in the additional data, out of time (150) as in time; a
// protocol that authorises nothing adds no such entry.
TEST(AdditionalData, AContingencyDocumentAuthorisedInOrOutOfTimeNamesItsProtocol)
{
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    const std::string entry = "PROTOCOLO DE AUTORIZAÇÃO DE USO: 135180557351415 17/08/2018 15:29:34";
    // All four contingency emission types are crossed with six status codes. Only 100 and 150 must
    // put the protocol entry, with its number and dhRecbto, at the front.
    for (TzorTipoEmissao tpEmis : {TzorTipoEmissao::teContingencia, TzorTipoEmissao::teFSDA,
                                   TzorTipoEmissao::teSVCAN, TzorTipoEmissao::teSVCRS}) {
        for (int cStat : {100, 150, 110, 101, 204, 0}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(tpEmis)) + " " + std::to_string(cStat));
            nfe::TNFe nfe;
            nfe.Ide.tpEmis = tpEmis;
            nfe.procNFe.cStat = cStat;
            nfe.procNFe.nProt = "135180557351415";
            nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2018, 8, 17, 15, 29, 34);
            const std::vector<std::string> entries = AdditionalDataEntries(nfe);
            const bool authorised = cStat == 100 || cStat == 150;
            // Only the first entry is compared. For the other codes the list may be empty or start
            // with something else.
            EXPECT_EQ(!entries.empty() && entries.front() == entry, authorised);
        }
    }
    // A normal emission has its protocol in the key box only.
    nfe::TNFe nfe;
    nfe.procNFe.cStat = 150;
    nfe.procNFe.nProt = "135180557351415";
    EXPECT_TRUE(AdditionalDataEntries(nfe).empty());
}

TEST(PartyValues, AddressesLeaveOutTheNumberZero)
{
    nfe::TLocal place;
    place.xLgr = "RUA A";
    place.nro = "0";
    place.xBairro = "CENTRO";
    place.xMun = "PORTO ALEGRE";
    place.UF = "RS";
    // nro "0" is left out together with its separator. The parts join with ' - ', and the UF is
    // attached to the city by '-'.
    EXPECT_EQ(PlaceAddress(place), "RUA A - CENTRO - PORTO ALEGRE-RS");
    nfe::TEndereco address;
    address.xLgr = "RUA B";
    address.nro = "10";
    address.xCpl = "SALA 2";
    // The street and number are joined by ", ", and the complement follows after a blank.
    EXPECT_EQ(RecipientStreet(address), "RUA B, 10 SALA 2");
    // The document number is zero-padded to nine digits and the series to three.
    EXPECT_EQ(DocumentNumberText(123), "Nº 000000123");
    EXPECT_EQ(SeriesText(1), "SÉRIE 001");
    // Without a fit test the name goes into the %s as given.
    EXPECT_EQ(StubFirstLine("RECEBEMOS DE %s OS PRODUTOS", "ACME"), "RECEBEMOS DE ACME OS PRODUTOS");
}

// A name that keeps the stub's sentence from fitting its line is cut at a
// blank and marked, the sentence kept whole; the summary's recipient alike.
TEST(StubValues, ANameTooLongForTheLineIsShortenedAtABlank)
{
    const auto fits = [](const std::string& text) { return text.size() <= 40; };
    const std::string pattern = "RECEBEMOS DE %s OS PRODUTOS";
    EXPECT_EQ(StubFirstLine(pattern, "ACME", fits), "RECEBEMOS DE ACME OS PRODUTOS");
    // The whole name makes a 57-character line. "ACME INDUSTRIA (...)" would still make 45, over
    // the 40 limit. Cut after ACME with the marker, the line is 35.
    EXPECT_EQ(StubFirstLine(pattern, "ACME INDUSTRIA DE ALIMENTOS LTDA", fits), "RECEBEMOS DE ACME (...) OS PRODUTOS");
    // The full name gives 47 characters and its first word with the marker gives 49, both over 40.
    // So only "(...)" remains, for a 30-character line.
    EXPECT_EQ(StubFirstLine(pattern, "ABCDEFGHIJKLMNOPQR STU", fits), "RECEBEMOS DE (...) OS PRODUTOS");

    nfe::TNFe nfe;
    nfe.Dest.xNome = "ROBERTO DE TAL E SOUZA";
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    // The summary's recipient is cut the same way under a 70-character fit, here after "ROBERTO
    // DE".
    const std::string summary = StubSummary(nfe, {}, [](const std::string& text) { return text.size() <= 70; });
    EXPECT_TRUE(summary.find("DEST. / REM.: ROBERTO DE (...)  -  VALOR TOTAL: R$ 0,00") != std::string::npos) << summary;
}

TEST(InstalmentValues, EveryInstalmentAndTheNoteOfThoseBeyondTheSlots)
{
    nfe::TDupCollection dup;
    // 61 instalments, each numbered and valued by its position. Only the last one gets a due date.
    for (int i = 0; i < 61; ++i) {
        auto& d = dup.AddItem();
        d.nDup = std::to_string(i + 1);
        d.vDup = rtl::Currency(i + 1);
    }
    dup.ItemAt(60).dVenc = rtl::EncodeDate(2025, 1, 10);
    // Every instalment comes back, 61 here, and the note is built from the ones past the slots.
    const auto filled = InstalmentSlots(dup);
    ASSERT_EQ(filled.size(), 61u);
    EXPECT_EQ(filled[59].number, "60");
    EXPECT_EQ(filled[0].dueDate, "");  // no due date: an empty box
    EXPECT_EQ(filled[0].value, "1,00");
    // Each instalment a line of the additional data (";" ends a line there);
    // a missing due date leaves no empty part.
    EXPECT_EQ(InstalmentsNote(std::span(filled).subspan(59)), "DUPLICATAS: 60 - 60,00; 61 - 10/01/2025 - 61,00");
    // An empty span gives empty text, not a bare DUPLICATAS caption.
    EXPECT_EQ(InstalmentsNote({}), "");
}

}  // namespace
}  // namespace nfe_print
