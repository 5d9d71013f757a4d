/*
 * Checks the base DANFE settings object and its helpers. TCasasDecimais reverts out-of-range
 * decimal counts to 2. TOrqaNFeDANFEClass formats quantities and unit prices from those counts or
 * from custom masks, picks the product code and issuer name by its flags, and normalises the PDF
 * folder. Every print operation it leaves undefined throws an EOrqaNFeException that names the
 * operation. Its link with an nfe::TOrqaNFe is two-way: either side can move it, and destroying
 * either side clears it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "nfe/NFeException.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFEClass.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

// Each field has its own range. qCom keeps 4 but reverts 5 and -1 to the default 2. vUnCom keeps
// 10 but reverts 11 to 2. So a setter never stores a count outside its range.
TEST(CasasDecimais, CountsOutsideTheirRangeAreStoredAsTwo)
{
    TCasasDecimais places;
    EXPECT_EQ(places._qCom(), 2);
    EXPECT_EQ(places._vUnCom(), 2);
    places.Set_qCom(5);
    EXPECT_EQ(places._qCom(), 2);
    places.Set_qCom(4);
    EXPECT_EQ(places._qCom(), 4);
    places.Set_qCom(-1);
    EXPECT_EQ(places._qCom(), 2);
    places.Set_vUnCom(10);
    EXPECT_EQ(places._vUnCom(), 10);
    places.Set_vUnCom(11);
    EXPECT_EQ(places._vUnCom(), 2);
}

TEST(DANFEClass, QuantityAndUnitPricePictures)
{
    // Runs under vxtest::ForeignSettings, so the expected strings, with ',' for decimals and '.'
    // for thousands, must hold while those settings are in force.
    rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    TOrqaNFeDANFEClass danfe;
    danfe.CasasDecimais().Set_qCom(4);
    EXPECT_EQ(danfe.FormatQuantity(true, 1234.5), "1.234,5000");
    EXPECT_EQ(danfe.FormatQuantity(false, 1234.5), "1.234,5000");
    danfe.CasasDecimais().Set_qCom(2);
    EXPECT_EQ(danfe.FormatQuantity(true, 3.0), "3,00");
    EXPECT_EQ(danfe.FormatQuantity(false, 3.0), "3");  // the locale's plain text
    danfe.CasasDecimais().Set_qCom(0);
    EXPECT_EQ(danfe.FormatQuantity(true, 3.0), "3,0");  // a count of 0 still keeps one place
    EXPECT_EQ(danfe.FormatUnitPrice(10), "10,00");
    danfe.CasasDecimais().Set_vUnCom(4);
    // 1234.56789 at four places rounds up at the last digit to 5679 and gets the thousands
    // separator.
    EXPECT_EQ(danfe.FormatUnitPrice(1234.56789), "1.234,5679");

    // In mask mode the mask strings replace the place counts. '0.000' pads 2.5 to 2,500, and
    // '#,##0.0' rounds 12345.67 to one place as 12.345,7, still with the same separators.
    danfe.CasasDecimais().Formato = TDetFormato::tdetMascara;
    danfe.CasasDecimais()._Mask_qCom = "0.000";
    danfe.CasasDecimais()._Mask_vUnCom = "#,##0.0";
    EXPECT_EQ(danfe.FormatQuantity(true, 2.5), "2,500");
    EXPECT_EQ(danfe.FormatUnitPrice(12345.67), "12.345,7");
}

TEST(DANFEClass, ProductCodeAndIssuerName)
{
    TOrqaNFeDANFEClass danfe;
    // By default the second argument is chosen and trimmed, even when the first holds a full
    // barcode number.
    EXPECT_EQ(danfe.SelectProductCode("  ", "X1 "), "X1");
    EXPECT_EQ(danfe.SelectProductCode("7891234567895", "X1"), "X1");
    // With UsaCodigoEanImpressao the first argument wins whenever it is non-empty before trimming.
    // So a blank "  " yields empty text, while a truly empty one falls back to the trimmed second,
    // and a padded code comes back trimmed.
    danfe.UsaCodigoEanImpressao = true;
    EXPECT_EQ(danfe.SelectProductCode("  ", "X1 "), "");
    EXPECT_EQ(danfe.SelectProductCode("", "X1 "), "X1");
    EXPECT_EQ(danfe.SelectProductCode(" 7891234567895", "X1"), "7891234567895");

    EXPECT_EQ(danfe.SelectIssuerName("EMPRESA LTDA", "LOJA"), "EMPRESA LTDA");
    // ImprimeNomeFantasia switches to the second name, and an empty second name falls back to the
    // first.
    danfe.ImprimeNomeFantasia = true;
    EXPECT_EQ(danfe.SelectIssuerName("EMPRESA LTDA", "LOJA"), "LOJA");
    EXPECT_EQ(danfe.SelectIssuerName("EMPRESA LTDA", ""), "EMPRESA LTDA");
}

TEST(DANFEClass, PathPdfKeepsItsTrailingDelimiterAndIgnoresBlanks)
{
    TOrqaNFeDANFEClass danfe;
    EXPECT_EQ(danfe.PathPDF(), "");
    // SetPathPDF appends '/' when it is missing and keeps one already present. An all-blank path
    // is ignored, so the folder set before stays.
    danfe.SetPathPDF("/tmp/pdf");
    EXPECT_EQ(danfe.PathPDF(), "/tmp/pdf/");
    danfe.SetPathPDF("   ");
    EXPECT_EQ(danfe.PathPDF(), "/tmp/pdf/");
    danfe.SetPathPDF("/home/x/");
    EXPECT_EQ(danfe.PathPDF(), "/home/x/");
}

TEST(DANFEClass, DefaultsOfTheSettings)
{
    TOrqaNFeDANFEClass danfe;
    // These are the base-class values. TOrqaNFeDANFeRL overrides several of them: its tests expect
    // a right margin of 0.7, four decimal places and portrait output.
    EXPECT_EQ(danfe.TipoDANFE(), framework::TzorTipoImpressao::tiSemGeracao);
    EXPECT_TRUE(danfe.MostrarPreview);
    EXPECT_TRUE(danfe.ImprimirTotalLiquido);
    EXPECT_EQ(danfe.NumCopias, 1);
    EXPECT_DOUBLE_EQ(danfe.MargemDireita, 0.51);
    EXPECT_DOUBLE_EQ(danfe.MargemEsquerda, 0.6);
    EXPECT_EQ(danfe.TamanhoFonte_DemaisCampos, 10);
    EXPECT_EQ(danfe.PosCanhoto, TPosRecibo::prCabecalho);
    EXPECT_EQ(danfe.CasasDecimais()._Mask_qCom, "###,###,###,##0.00");
}

TEST(DANFEClass, OperationsTheClassDoesNotOverrideRaiseWithTheirName)
{
    TOrqaNFeDANFEClass danfe;
    // Each case pairs a member pointer with its expected message. Reaching ADD_FAILURE means the
    // call returned instead of throwing. The PDF variants report ImprimirPDF and the others
    // Imprimir, so the message names the print operation rather than the method called.
    const struct {
        void (TOrqaNFeDANFEClass::*call)();
        const char* message;
    } cases[] = {
        {&TOrqaNFeDANFEClass::PrintEvent, "Imprimir não implementado em: TOrqaNFeDANFEClass"},
        {&TOrqaNFeDANFEClass::PrintEventPdf, "ImprimirPDF não implementado em: TOrqaNFeDANFEClass"},
        {&TOrqaNFeDANFEClass::PrintVoiding, "Imprimir não implementado em: TOrqaNFeDANFEClass"},
        {&TOrqaNFeDANFEClass::PrintVoidingPdf, "ImprimirPDF não implementado em: TOrqaNFeDANFEClass"},
    };
    for (const auto& c : cases) {
        try {
            (danfe.*c.call)();
            ADD_FAILURE() << c.message;
        } catch (const nfe::EOrqaNFeException& e) {
            EXPECT_EQ(std::string(e.Message()), c.message);
        }
    }
    try {
        // Unlike the table cases, this message carries the method's own name.
        danfe.ImprimirDANFEResumidoPDF();
        ADD_FAILURE();
    } catch (const nfe::EOrqaNFeException& e) {
        EXPECT_EQ(std::string(e.Message()), "ImprimirDANFEResumidoPDF não implementado em: TOrqaNFeDANFEClass");
    }
}

TEST(DANFEClass, TheLinkWithTheDocumentComponentIsTwoWay)
{
    auto first = std::make_unique<nfe::TOrqaNFe>();
    nfe::TOrqaNFe second;
    TOrqaNFeDANFEClass danfe;

    // SetOrqaNFe also sets the component's DANFE pointer. A later SetDANFE on another component
    // takes the DANFE over and clears the first component's pointer.
    danfe.SetOrqaNFe(first.get());
    EXPECT_EQ(first->DANFE(), &danfe);
    second.SetDANFE(&danfe);  // the other side moves the link
    EXPECT_EQ(danfe.OrqaNFe(), &second);
    EXPECT_EQ(first->DANFE(), nullptr);

    // Relinking to first clears second's side too, so at most one component points at this DANFE.
    danfe.SetOrqaNFe(first.get());
    EXPECT_EQ(second.DANFE(), nullptr);
    first.reset();  // a component going away clears the link
    EXPECT_EQ(danfe.OrqaNFe(), nullptr);

    {
        // This is the reverse of first.reset() above: the DANFE's destruction clears the
        // component's pointer.
        TOrqaNFeDANFEClass shortLived;
        shortLived.SetOrqaNFe(&second);
        EXPECT_EQ(second.DANFE(), &shortLived);
    }
    EXPECT_EQ(second.DANFE(), nullptr);
}

}  // namespace
}  // namespace nfe_print
