// The landscape DANFE's settings and rules that move boxes, checked on the
// laid-out report.
#include <gtest/gtest.h>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFePaisagem.h"
#include "report/QtText.h"
#include "report/Report.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

class DanfePaisagemLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        danfe.SetOrqaNFe(&component);
        danfe.ApplyTipoDANFE(framework::TzorTipoImpressao::tiPaisagem);
        component.Documents().LoadDocumentsFromFile(
            vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    }
    nfe::TNFe& Document() { return component.Documents().ItemAt(0).Document(); }
    std::unique_ptr<TfrlDANFeRLPaisagem> LaidOut()
    {
        auto form = std::make_unique<TfrlDANFeRLPaisagem>(danfe);
        form->Setup(Document());
        form->RLNFe.Prepare(report::OutputKind::Print);
        return form;
    }
    // The additional data as the form prints it: the footer's lines, then
    // the continuation's, one line each.
    static std::string Notes(const TfrlDANFeRLPaisagem& form)
    {
        std::string notes;
        for (const char* memo : {"rlmDadosAdicionais", "rlmContinuacaoDadosAdicionais"})
            for (const std::string& line : form.RLNFe.Get<report::Memo>(memo).Lines())
                notes += line + "\n";
        return notes;
    }
    void Instalments(int count)
    {
        auto& dup = Document().Cobr.Dup;
        dup.Clear();
        for (int i = 0; i < count; ++i)
            dup.AddItem().nDup = std::to_string(i + 1);
    }

    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
};

TEST_F(DanfePaisagemLayout, FiveInstalmentsToARowAndFifteenAtMost)
{
    struct Case {
        int count;
        double frame;
        const char* title;
    };
    for (const Case& c : {Case{5, 27, "DUPL"}, Case{6, 39, "DUPLICATA"}, Case{16, 51, "DUPLICATA"}}) {
        Instalments(c.count);
        auto form = LaidOut();
        EXPECT_DOUBLE_EQ(form->RLNFe.Get<report::Frame>("rliFatura1").Height(), c.frame) << c.count;
        EXPECT_EQ(form->RLNFe.Get<report::Label>("rllTituloDuplicatas").Caption(), c.title) << c.count;
    }
    auto form = LaidOut();
    EXPECT_EQ(form->RLNFe.Get<report::Label>("rllFatNum15").Caption(), "15");
    EXPECT_EQ(form->RLNFe.FindElement("rllFatNum16"), nullptr);
}

// What the landscape page prints its own way: the tax box's long captions,
// the national address and the authorities' sites on one consultation
// line, the issuer's address where it stands without a logo, and the
// instalments' band one unit taller than their frame.
TEST_F(DanfePaisagemLayout, CaptionsConsultationLineAddressAndInstalmentBand)
{
    Instalments(7);
    auto form = LaidOut();
    for (const auto& [name, caption] :
         {std::pair{"caprllBaseICMSST", "BASE CÁLC. ICMS SUBSTITUIÇÃO"},
          std::pair{"caprllValorICMSST", "VALOR DO ICMS SUBSTITUIÇÃO"},
          std::pair{"caprllTotalTributos", "VALOR APROXIMADO DOS TRIBUTOS"}})
        EXPECT_EQ(form->RLNFe.Get<report::Label>(name).Caption(), caption);
    EXPECT_EQ(form->RLNFe.Get<report::Label>("rllDadosVariaveis1b").Caption(),
              "www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora");
    EXPECT_TRUE(form->RLNFe.FindElement("rllDadosVariaveis1b")->Visible());
    EXPECT_FALSE(form->RLNFe.FindElement("rllDadosVariaveis1c")->Visible());

    const report::Element& frame = *form->RLNFe.FindElement("rliFatura1");
    EXPECT_DOUBLE_EQ(form->RLNFe.FindBand("rlbFatura")->Height(), frame.Bottom() + 1);

    ASSERT_TRUE(danfe.Logo.empty());
    const double withoutLogo = form->RLNFe.Get<report::Memo>("rlmEndereco").Left();
    danfe.Logo = rtl::ReadFileBytes(std::string(VX_SOURCE_DIR) + "/forms/logo.png");
    EXPECT_DOUBLE_EQ(LaidOut()->RLNFe.Get<report::Memo>("rlmEndereco").Left(), withoutLogo);
}

// The tax box's first row in its landscape shape, in units of a block 998
// wide whose boxes start at 30: with approximate tributes four ICMS boxes
// 152 wide up to the tributes' box at 638 and the products' at 790;
// without, four 190 wide up to 790. Each caption 3 units from its divider.
TEST_F(DanfePaisagemLayout, TheFirstTaxRowInItsLandscapeShape)
{
    const char* names[] = {"rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos", "rllTotalProdutos"};
    const struct {
        int vTotTrib;
        double dividers[5];  // 0: hidden
    } cases[] = {{1, {182, 334, 486, 638, 790}}, {0, {220, 410, 600, 0, 790}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vTotTrib);
        Document().Total.ICMSTot.vTotTrib = rtl::Currency(c.vTotTrib);
        auto form = LaidOut();
        const report::Element& frame = *form->RLNFe.FindElement("rliImposto");
        const double unit = frame.Width() / (998 - 30);  // the page's units of a 998-wide block
        const auto design = [&](double x) { return 30 + (x - frame.Left()) / unit; };
        for (int i = 0; i < 5; ++i) {
            const report::Element& divider = *form->RLNFe.FindElement(std::string("rliImpostoDiv") + names[i]);
            EXPECT_EQ(divider.Visible(), c.dividers[i] > 0) << names[i];
            if (c.dividers[i] > 0) {
                EXPECT_NEAR(design(divider.Left() + divider.Width() / 2), c.dividers[i], 0.01) << names[i];
            }
        }
        const report::Element& first = *form->RLNFe.FindElement("caprllBaseICMS");
        const report::Element& second = *form->RLNFe.FindElement("caprllValorICMS");
        const report::Element& secondDivider = *form->RLNFe.FindElement("rliImpostoDivrllValorICMS");
        EXPECT_NEAR(second.Left() - (secondDivider.Left() + 0.5), first.Left() - frame.Left(), 0.01);
    }
}

TEST_F(DanfePaisagemLayout, EanColumnBetweenCodeAndDescription)
{
    auto without = LaidOut();
    const report::Element& code = without->RLNFe.Get<report::Memo>("txtCodigo");
    EXPECT_FALSE(without->RLNFe.Get<report::Memo>("txtEAN").Visible());
    const double description = without->RLNFe.Get<report::Memo>("rlmDescricao").Left();
    EXPECT_LT(description - code.Right(), 10);

    danfe.SetExibirEAN(true);
    auto with = LaidOut();
    const report::Element& ean = with->RLNFe.Get<report::Memo>("txtEAN");
    EXPECT_TRUE(ean.Visible());
    EXPECT_GT(ean.Left(), with->RLNFe.Get<report::Memo>("txtCodigo").Right());
    EXPECT_GT(with->RLNFe.Get<report::Memo>("rlmDescricao").Left(), ean.Right());
}

TEST_F(DanfePaisagemLayout, TheCodeColumnPrintsAsWideAsTheSetting)
{
    for (int width : {54, 120}) {
        danfe.LarguraCodProd = width;
        TfrlDANFeRLPaisagem form(danfe);
        form.Setup(Document());
        form.RLNFe.BeforePrint(form.RLNFe);  // page 1, beside the stub
        const report::Element& divider = *form.RLNFe.FindElement("rliItemCodigo");
        EXPECT_NEAR(divider.Left() + divider.Width() / 2, width + 2, 0.5) << width;
    }
}

TEST_F(DanfePaisagemLayout, TheStubRunsDownTheLeftOrTheRightEdge)
{
    const double room = TfrlDANFeRLPaisagem::kStubWidth + TfrlDANFeRLPaisagem::kDividerWidth;
    TfrlDANFeRLPaisagem left(danfe);
    left.Setup(Document());
    left.RLNFe.BeforePrint(left.RLNFe);
    EXPECT_DOUBLE_EQ(left.RLNFe.BandIndentLeft(), room);
    EXPECT_DOUBLE_EQ(left.RLNFe.PageElements().Find("pnlCanhoto")->Left(), 0);

    danfe.PosCanhoto = TPosRecibo::prRodape;
    TfrlDANFeRLPaisagem right(danfe);
    right.Setup(Document());
    right.RLNFe.BeforePrint(right.RLNFe);
    EXPECT_DOUBLE_EQ(right.RLNFe.BandIndentRight(), room);
    EXPECT_GT(right.RLNFe.PageElements().Find("pnlCanhoto")->Left(),
              right.RLNFe.PageElements().Find("pnlDivisao")->Left());
}

TEST_F(DanfePaisagemLayout, AfterThePageFootTheStubIsGoneAndTheBlocksWiden)
{
    auto form = LaidOut();  // one page: its foot has been placed
    EXPECT_FALSE(form->RLNFe.PageElements().Find("pnlCanhoto")->Visible());
    EXPECT_DOUBLE_EQ(form->RLNFe.BandIndentLeft(), 0);
    const report::Element& frame = form->RLNFe.Get<report::Frame>("rliChave");
    EXPECT_NEAR(frame.Right(), report::MmToUnits(297 - 14), 1);
}

// On page 1 (the blocks beside the stub, each title turned at the left of
// its box) the first tax row's captions stand 3 page units and its values
// 7 right of their dividers, each value 10 units narrower than its box,
// measured in the page's own units.
TEST_F(DanfePaisagemLayout, TheFirstTaxRowsInsetsAreInPageUnits)
{
    for (int vTotTrib : {1, 0}) {
        SCOPED_TRACE(vTotTrib);
        Document().Total.ICMSTot.vTotTrib = rtl::Currency(vTotTrib);
        TfrlDANFeRLPaisagem form(danfe);
        form.Setup(Document());
        form.RLNFe.BeforePrint(form.RLNFe);  // page 1
        const auto middle = [&](const std::string& name) {
            const report::Element& divider = *form.RLNFe.FindElement("rliImpostoDiv" + name);
            return divider.Left() + divider.Width() / 2;
        };
        std::vector<std::string> names = {"rllValorICMS", "rllBaseICMSST", "rllValorICMSST"};
        if (vTotTrib > 0)
            names.push_back("rllTotalTributos");
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            const double divider = middle(name);
            const double box = (i + 1 < names.size() ? middle(names[i + 1]) : middle("rllTotalProdutos")) - divider;
            EXPECT_NEAR(form.RLNFe.FindElement("cap" + name)->Left() - divider, 3, 0.01) << name;
            EXPECT_NEAR(form.RLNFe.FindElement(name)->Left() - divider, 7, 0.01) << name;
            EXPECT_NEAR(form.RLNFe.FindElement(name)->Width(), box - 10, 0.01) << name;
        }
    }
}

// A full line of additional data (142 characters) stays inside its part of
// the frame, clear of the line before "RESERVADO AO FISCO".
TEST_F(DanfePaisagemLayout, AFullLineOfAdditionalDataStaysClearOfTheReservedBox)
{
    Document().InfAdic.infCpl = std::string(1500, 'M');  // a word longer than a line is cut at its end
    TfrlDANFeRLPaisagem form(danfe);
    form.Setup(Document());
    form.RLNFe.BeforePrint(form.RLNFe);  // page 1
    const auto& notes = form.RLNFe.Get<report::Memo>("rlmDadosAdicionais");
    const report::Element& reserved = *form.RLNFe.FindElement("rliDadosAdicionais1");
    std::size_t longest = 0;
    double widest = 0;
    for (const std::string& line : notes.Lines()) {
        longest = std::max(longest, line.size());
        widest = std::max(widest, report::MeasureText(notes.Font(), report::ToQString(line)));
    }
    EXPECT_EQ(longest, 142u);
    EXPECT_LE(widest, notes.Width());
    EXPECT_LE(notes.Right() + 2, reserved.Left());
}

// The additional data's frame is as high with full lines that print
// smaller as with a short text: it holds the footer's lines at the memo's
// own size.
TEST_F(DanfePaisagemLayout, TheAdditionalDataFrameKeepsItsHeightWhenFullLinesPrintSmaller)
{
    struct Laid {
        double frame, size;
    };
    const auto layOut = [this](const std::string& text) {
        Document().InfAdic.infCpl = text;
        TfrlDANFeRLPaisagem form(danfe);
        form.Setup(Document());
        form.RLNFe.BeforePrint(form.RLNFe);  // page 1
        return Laid{form.RLNFe.FindElement("rliDadosAdicionais")->Height(),
                    form.RLNFe.Get<report::Memo>("rlmDadosAdicionais").Font().size};
    };
    const Laid plain = layOut("CURTO");
    const Laid full = layOut(std::string(1500, 'M'));
    EXPECT_LT(full.size, plain.size);
    EXPECT_DOUBLE_EQ(full.frame, plain.frame);
}

// The landscape page has no place boxes: each place prints once, whole,
// among the additional data, and nothing of it continues from a box the
// page does not have, however long its address.
TEST_F(DanfePaisagemLayout, EachPlacePrintsOnceAmongTheAdditionalData)
{
    const std::string street(60, 'R');
    for (nfe::TLocal* place : {static_cast<nfe::TLocal*>(&Document().Retirada),
                               static_cast<nfe::TLocal*>(&Document().Entrega)}) {
        place->CNPJCPF = "12345678000195";
        place->xLgr = street;
        place->nro = std::string(60, '9');
        place->xCpl = std::string(60, 'C');
        place->xBairro = std::string(60, 'B');
        place->xMun = std::string(60, 'M');
        place->UF = "SP";
    }
    const std::string notes = Notes(*LaidOut());
    for (const char* caption : {"LOCAL DE RETIRADA: ", "LOCAL DE ENTREGA: "}) {
        const std::size_t at = notes.find(std::string(caption) + street);
        EXPECT_NE(at, std::string::npos) << caption;
        EXPECT_EQ(notes.find(caption, at + 1), std::string::npos) << caption;
    }
    EXPECT_EQ(notes.find("(...)"), std::string::npos) << notes;
}

}  // namespace
}  // namespace nfe_print
