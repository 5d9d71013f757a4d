// The portrait DANFE's settings and rules that move boxes, checked on the
// laid-out report.
#include <gtest/gtest.h>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRetrato.h"
#include "report/Report.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

class DanfeRetratoLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        danfe.SetOrqaNFe(&component);
        component.Documents().LoadDocumentsFromFile(
            vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    }
    nfe::TNFe& Document() { return component.Documents().ItemAt(0).Document(); }
    // Lays the document out on a fresh form.
    std::unique_ptr<TfrlDANFeRLRetrato> LaidOut()
    {
        auto form = std::make_unique<TfrlDANFeRLRetrato>(danfe);
        form->Setup(Document());
        form->RLNFe.Prepare(report::OutputKind::Print);
        return form;
    }

    // The additional data as the form prints it: the footer's lines, then
    // the continuation's, one text.
    static std::string Notes(const TfrlDANFeRLRetrato& form)
    {
        std::string notes;
        for (const char* memo : {"rlmDadosAdicionais", "rlmContinuacaoDadosAdicionais"})
            for (const std::string& line : form.RLNFe.Get<report::Memo>(memo).Lines())
                notes += line;
        return notes;
    }

    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
};

// `count` words of their own ("STEM000 STEM001 ...").
std::string Words(const std::string& stem, int count)
{
    std::string words;
    for (int i = 0; i < count; ++i)
        words += (i ? " " : "") + stem + (i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
    return words;
}

// Each word of `words` in `text` (the additional data's lines are rejoined
// without blanks, so a word split at a line's end counts).
void ExpectEveryWord(const std::string& words, const std::string& text)
{
    std::string rest = words;
    for (std::size_t at = 0; at < rest.size();) {
        const std::size_t end = std::min(rest.find(' ', at), rest.size());
        const std::string word = rest.substr(at, end - at);
        EXPECT_NE(text.find(word), std::string::npos) << word;
        at = end + 1;
    }
}

TEST_F(DanfeRetratoLayout, TheStubGoesUnderTheAdditionalDataAtTheFoot)
{
    auto top = LaidOut();
    EXPECT_LT(top->RLNFe.FindBand("rlbReciboHeader")->PrintedTop(),
              top->RLNFe.FindBand("rlbEmitente")->PrintedTop());
    danfe.PosCanhoto = TPosRecibo::prRodape;
    auto foot = LaidOut();
    const double notes = foot->RLNFe.FindBand("rlbDadosAdicionais")->PrintedTop();
    EXPECT_GT(foot->RLNFe.FindBand("rlbDivisaoRecibo")->PrintedTop(), notes);
    EXPECT_GT(foot->RLNFe.FindBand("rlbReciboHeader")->PrintedTop(),
              foot->RLNFe.FindBand("rlbDivisaoRecibo")->PrintedTop());
}

TEST_F(DanfeRetratoLayout, AContinuousFormKeepsOnlyWhatIsNotPrePrinted)
{
    danfe.FormularioContinuo = true;
    auto form = LaidOut();
    for (const char* name : {"rllRecebemosDe", "rliCanhoto", "rllDataRecebimento", "rliDivisao", "rllDANFE", "rliDANFE",
                             "rliEmitente", "rlmEmitente", "rliChave", "rllChaveAcesso"})
        EXPECT_FALSE(form->RLNFe.FindElement(name)->Visible()) << name;
    for (const char* name : {"rllNumNF0", "rllSERIE0", "rllNumNF1", "rllChave", "rllDestNome"})
        EXPECT_TRUE(form->RLNFe.FindElement(name)->Visible()) << name;
}

TEST_F(DanfeRetratoLayout, ApproximateTributesColumnOnlyWhenThereAreAny)
{
    // The first row's dividers: at 112, 228, 344 and 460 with the tributes'
    // box, at 141, 285 and 429 (144 apart up to 573) without; each caption 3
    // and each value 7 units right of its divider, the value 10 narrower.
    const struct {
        int vTotTrib;
        double dividers[3];
        double width;
    } cases[] = {{0, {141, 285, 429}, 144}, {5, {112, 228, 344}, 116}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vTotTrib);
        Document().Total.ICMSTot.vTotTrib = rtl::Currency(c.vTotTrib);
        auto form = LaidOut();
        EXPECT_EQ(form->RLNFe.Get<report::Label>("rllTotalTributos").Visible(), c.vTotTrib > 0);
        const char* boxes[] = {"rllValorICMS", "rllBaseICMSST", "rllValorICMSST"};
        for (int i = 0; i < 3; ++i) {
            const std::string name = boxes[i];
            EXPECT_DOUBLE_EQ(form->RLNFe.FindElement("rliImpostoDiv" + name)->Left(), c.dividers[i] - 0.5) << name;
            EXPECT_DOUBLE_EQ(form->RLNFe.FindElement("cap" + name)->Left(), c.dividers[i] + 3) << name;
            EXPECT_DOUBLE_EQ(form->RLNFe.FindElement(name)->Left(), c.dividers[i] + 7) << name;
            EXPECT_DOUBLE_EQ(form->RLNFe.FindElement(name)->Width(), c.width - 10) << name;
        }
        EXPECT_DOUBLE_EQ(form->RLNFe.FindElement("rllBaseICMS")->Left(), 7);
        if (c.vTotTrib > 0) {
            EXPECT_DOUBLE_EQ(form->RLNFe.FindElement("rliImpostoDivrllTotalTributos")->Left(), 460 - 0.5);
        }
    }
}

TEST_F(DanfeRetratoLayout, EveryFurtherVolumeAddsARowToTheTransportBox)
{
    auto one = LaidOut();
    const double frame = one->RLNFe.Get<report::Frame>("rliTransp").Height();
    const double row = one->RLNFe.Get<report::Label>("rllTransQTDE").Height();
    auto& volumes = Document().Transp.Vol;
    for (int k = volumes.Count(); k < 3; ++k) {
        auto& v = volumes.AddItem();
        v.qVol = 0;  // no quantity, no weights: empty boxes
        v.esp = "CAIXA " + std::to_string(k);
    }
    auto three = LaidOut();
    EXPECT_DOUBLE_EQ(three->RLNFe.Get<report::Frame>("rliTransp").Height(), frame + (3 - 1) * row);
    EXPECT_EQ(three->RLNFe.Get<report::Label>("rllTransEspecie2").Caption(), "CAIXA 2");
    EXPECT_EQ(three->RLNFe.Get<report::Label>("rllTransQTDE2").Caption(), "");
    EXPECT_EQ(three->RLNFe.Get<report::Label>("rllTransPesoBruto2").Caption(), "");
}

TEST_F(DanfeRetratoLayout, InstalmentFrameGrowsByRowsOfFour)
{
    auto& dup = Document().Cobr.Dup;
    dup.Clear();
    for (int i = 0; i < 4; ++i)
        dup.AddItem().nDup = std::to_string(i + 1);
    EXPECT_DOUBLE_EQ(LaidOut()->RLNFe.Get<report::Frame>("rliFatura1").Height(), 27);
    dup.AddItem().nDup = "5";
    EXPECT_DOUBLE_EQ(LaidOut()->RLNFe.Get<report::Frame>("rliFatura1").Height(), 40);
}

TEST_F(DanfeRetratoLayout, BoxRowsAreAsHighAsTheSetting)
{
    danfe.AltLinhaComun = 36;
    auto form = LaidOut();
    EXPECT_DOUBLE_EQ(form->RLNFe.Get<report::Frame>("rliNatOpe").Height(), 2 * 36 + 1);
    EXPECT_DOUBLE_EQ(form->RLNFe.Get<report::Frame>("rliDestinatario").Height(), 3 * 36 + 2);
    EXPECT_DOUBLE_EQ(form->RLNFe.Get<report::Frame>("rliImposto").Height(), 2 * 36 + 1);
    const auto& value = form->RLNFe.Get<report::Label>("rllDestNome");
    EXPECT_NEAR(value.Bottom(), form->RLNFe.Get<report::Frame>("rliDestinatario").Top() + 36, 1e-9);
}

TEST_F(DanfeRetratoLayout, ADocumentWithoutItemsPrintsWithoutTheItemTitles)
{
    Document().Det.Clear();
    auto form = LaidOut();
    EXPECT_EQ(form->RLNFe.Pages().PageCount(), 1);
    EXPECT_FALSE(form->RLNFe.FindBand("rlbCabecalhoItens")->Visible());
}

TEST_F(DanfeRetratoLayout, ALogoFromBytesOrNone)
{
    danfe.Logo = rtl::ReadFileBytes(std::string(VX_SOURCE_DIR) + "/forms/logo.png");
    auto withLogo = LaidOut();
    EXPECT_TRUE(withLogo->RLNFe.Get<report::Image>("rliLogo").HasPicture());
    danfe.Logo = "not a picture and not a file";
    auto without = LaidOut();  // no error: the box stays empty
    EXPECT_FALSE(without->RLNFe.Get<report::Image>("rliLogo").HasPicture());
    // Without a logo the address takes the whole width under the name.
    EXPECT_DOUBLE_EQ(without->RLNFe.Get<report::Memo>("rlmEndereco").Left(),
                     without->RLNFe.Get<report::Memo>("rlmEmitente").Left());
}

// The item description ends 24 units before the NCM line; in Courier New
// the item fields stand one unit higher.
TEST_F(DanfeRetratoLayout, ItemDescriptionWidthAndCourierItemFields)
{
    auto times = LaidOut();
    const double ncm = times->RLNFe.FindElement("rliItemNCM")->Left() + 0.5;
    EXPECT_DOUBLE_EQ(times->RLNFe.FindElement("rlmDescricao")->Right(), ncm - 24);
    danfe.Fonte.Nome = TNomeFonte::nfCourierNew;
    auto courier = LaidOut();
    for (const char* name : {"txtNCM", "rlmDescricao", "txtCodigo"})
        EXPECT_DOUBLE_EQ(courier->RLNFe.FindElement(name)->Top(), times->RLNFe.FindElement(name)->Top() - 1) << name;
}

// A value too long for its item column lowers the column's font for its
// own row only: the next row's value prints in the column's size.
TEST_F(DanfeRetratoLayout, ALongItemValueLowersItsOwnRowsFontOnly)
{
    const double designed = LaidOut()->RLNFe.Get<report::Memo>("txtQuantidade").Font().size;
    auto& det = Document().Det;
    det.AddItem() = det.ItemAt(0);
    det.ItemAt(0).Prod.qCom = rtl::Currency::FromDouble(98765432101.1234);
    EXPECT_DOUBLE_EQ(LaidOut()->RLNFe.Get<report::Memo>("txtQuantidade").Font().size, designed);
    std::swap(det.ItemAt(0).Prod.qCom, det.ItemAt(1).Prod.qCom);  // the long one last
    EXPECT_LT(LaidOut()->RLNFe.Get<report::Memo>("txtQuantidade").Font().size, designed);
}

TEST_F(DanfeRetratoLayout, HighlightedRowsAlternate)
{
    auto& det = Document().Det;
    det.AddItem() = det.ItemAt(0);
    det.AddItem() = det.ItemAt(0);
    danfe.AlternaCoresProdutos = true;
    danfe.CorDestaqueProdutos = QColor(220, 220, 220);
    TfrlDANFeRLRetrato form(danfe);
    form.Setup(Document());
    std::vector<bool> shown;  // the highlight as each row prints
    report::SubDetail* items = form.RLNFe.FindSubDetail("subItens");
    ASSERT_NE(items, nullptr);
    report::Band& itemRow = *items->Bands().front();
    auto fill = itemRow.BeforePrint;
    itemRow.BeforePrint = [&](report::Band& band, bool& printIt) {
        fill(band, printIt);
        shown.push_back(band.Find("FundoItem")->Visible());
    };
    form.RLNFe.Prepare(report::OutputKind::Print);
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

// What the issuer box and the key box cannot hold continues in the
// additional data after the box's whole caption: the rest of a long
// address under a name at a large size, of a long status reason (xMotivo),
// and of a protocol whose box prints its caption cut.
TEST_F(DanfeRetratoLayout, WhatTheIssuerAndKeyBoxesCannotHoldContinues)
{
    const std::string street = Words("RUA", 8), district = Words("BAIRRO", 7), reason = Words("MOTIVO", 30),
                      protocol = Words("PROTOCOLO", 20);
    danfe.Fonte.TamanhoFonte_RazaoSocial = 16;
    nfe::TNFe& n = Document();
    n.Emit.xNome = "EMITENTE DE NOME LONGO PARA TRES LINHAS DE LETRAS GRANDES";
    n.Emit.EnderEmit.xLgr = street;
    n.Emit.EnderEmit.xBairro = district;
    n.Emit.EnderEmit.xCpl = street;
    auto address = LaidOut();
    const std::string shown = address->RLNFe.Get<report::Memo>("rlmEndereco").Text() + Notes(*address);
    EXPECT_NE(Notes(*address).find("IDENTIFICAÇÃO DO EMITENTE: (...) "), std::string::npos) << Notes(*address);
    ExpectEveryWord(street + " " + district, rtl::ReplaceAll(rtl::ReplaceAll(shown, "\r\n", " "), " - ", " "));

    n.procNFe.cStat = 204;
    n.procNFe.xMotivo = reason;
    auto status = LaidOut();
    const std::string notes = Notes(*status);
    EXPECT_NE(notes.find("(...) MOTIVO"), std::string::npos) << notes;
    ExpectEveryWord(reason, status->RLNFe.Get<report::Label>("rllXmotivo").Caption() + " " + notes);

    n.procNFe.cStat = 100;
    danfe.ProtocoloNFe = protocol;
    TfrlDANFeRLRetrato form(danfe);
    form.Setup(Document());
    form.RLNFe.FindElement("rllDadosVariaveis3_Descricao")->SetWidth(40);  // too narrow for the caption
    form.RLNFe.Prepare(report::OutputKind::Print);
    EXPECT_NE(form.RLNFe.Get<report::Label>("rllDadosVariaveis3_Descricao").Caption(), "PROTOCOLO DE AUTORIZAÇÃO DE USO");
    EXPECT_NE(Notes(form).find("PROTOCOLO DE AUTORIZAÇÃO DE USO: (...) "), std::string::npos) << Notes(form);
    ExpectEveryWord(protocol, form.RLNFe.Get<report::Label>("rllDadosVariaveis3").Caption() + " " + Notes(form));
}

// A pre-printed continuous form carries the issuer's name and address
// itself: however long they are, nothing of them continues in the
// additional data.
TEST_F(DanfeRetratoLayout, APrePrintedFormContinuesNothingOfTheIssuer)
{
    Document().Emit.xNome = Words("NOME", 100);
    Document().Emit.EnderEmit.xLgr = Words("RUA", 8);
    EXPECT_NE(Notes(*LaidOut()).find("IDENTIFICAÇÃO DO EMITENTE"), std::string::npos);
    danfe.FormularioContinuo = true;
    EXPECT_EQ(Notes(*LaidOut()).find("IDENTIFICAÇÃO DO EMITENTE"), std::string::npos);
}

}  // namespace
}  // namespace nfe_print
