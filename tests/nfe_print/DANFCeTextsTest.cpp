// The receipt's box texts, without laying out a page.
#include <gtest/gtest.h>

#include "nfe/NFeModel.h"
#include "nfe_print/DANFCeFortes.h"
#include "nfe_print/DANFCeTexts.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace nfe_print::nfce;
using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;
using rtl::Currency;

TEST(DANFCeTexts, IssuerAddressKeepsTheCepsLeadingZero)
{
    nfe::TEndereco a;
    a.xLgr = "AV PAULISTA";
    a.nro = "1000";
    a.xBairro = "BELA VISTA";
    a.xMun = "SAO PAULO";
    a.UF = "SP";
    a.CEP = 1310100;  // 01310-100 held as a number
    a.fone = "1133334444";
    // The numeric CEP is zero-padded to eight digits and split 5-3, so 1310100 prints as
    // 01310-100; the phone section appears only while fone is set.
    EXPECT_EQ(IssuerAddress(a), "AV PAULISTA, 1000 - BELA VISTA - SAO PAULO - SP - 01310-100 - FONE: 1133334444");
    a.CEP = 86220000;
    a.xCpl = "SALA 2";
    a.fone.clear();
    // A complement goes between the number and the district; with fone cleared the phone section
    // disappears.
    EXPECT_EQ(IssuerAddress(a), "AV PAULISTA, 1000 - SALA 2 - BELA VISTA - SAO PAULO - SP - 86220-000");
    a = {};
    a.xLgr = "RUA A";
    // With only the street set, no empty parts or dangling separators are printed.
    EXPECT_EQ(IssuerAddress(a), "RUA A");
}

TEST(DANFCeTexts, ItemLines)
{
    nfe_print::TOrqaNFeDANFCeFortes settings;
    nfe::TDetCollectionItem item;
    item.Prod.nItem = 7;
    item.Prod.cProd = " 123 ";
    item.Prod.cEAN = "7891234567895";
    item.Prod.xProd = " PAO FRANCES ";
    item.Prod.uCom = "KG";
    item.Prod.qCom = Currency::FromDouble(1.5);
    item.Prod.vUnCom = 12.9;
    item.Prod.vProd = Currency::FromDouble(19.35);
    item.infAdProd = "LOTE 1;VAL 10/24";
    // nItem is padded to three digits, and cProd and xProd are trimmed. infAdProd follows a
    // hyphen, with each semicolon turned into a carriage return so it breaks onto a new line.
    EXPECT_EQ(ItemFirstLine(item, settings), "007 123 PAO FRANCES-LOTE 1\rVAL 10/24");
    // Quantity, unit, X, unit price and total fill fixed-width columns with comma decimals, so 1.5
    // shows as 1,50.
    EXPECT_EQ(ItemSecondLine(item, settings), "        1,50 KG   X        12,90       19,35");
    settings.UsaCodigoEanImpressao = true;
    item.infAdProd = " ";
    // With the EAN setting on, cEAN replaces cProd, and a blank infAdProd adds no hyphen suffix.
    EXPECT_EQ(ItemFirstLine(item, settings), "007 7891234567895 PAO FRANCES");
}

TEST(DANFCeTexts, DiscountAndSurcharge)
{
    nfe::TDetCollectionItem item;
    item.Prod.vProd = Currency::FromDouble(10);
    item.Prod.vDesc = Currency::FromDouble(2);
    item.Prod.vOutro = Currency::FromDouble(1);
    TItemAdjustments both = ItemAdjustments(item, true);
    EXPECT_TRUE(both.discount);
    EXPECT_FALSE(both.discountNet);  // the surcharge line shows the net value
    EXPECT_EQ(both.discountText, "-2,00");
    EXPECT_TRUE(both.surcharge);
    EXPECT_EQ(both.surchargeText, "+1,00");
    // The net value is 10 - 2 + 1 = 9,00, shown on the surcharge line because both adjustments
    // exist.
    EXPECT_EQ(both.netText, "9,00");
    item.Prod.vOutro = Currency();
    TItemAdjustments discount = ItemAdjustments(item, true);
    // With no surcharge, the discount line carries the net value itself, 10 - 2 = 8,00.
    EXPECT_TRUE(discount.discountNet);
    EXPECT_FALSE(discount.surcharge);
    EXPECT_EQ(discount.netText, "8,00");
    // When the second argument is false, no discount is reported even though vDesc is set.
    EXPECT_FALSE(ItemAdjustments(item, false).discount);
}

TEST(DANFCeTexts, FiscalMessageByEnvironmentAndEmission)
{
    const struct {
        TzorTipoAmbiente amb;
        TzorTipoEmissao emis;
        const char* text;
    } cases[] = {
        {TzorTipoAmbiente::taHomologacao, TzorTipoEmissao::teOffLine, "EMITIDA EM CONTINGÊNCIA - AMB. HOMOLOG. SEM VALOR FISCAL"},
        {TzorTipoAmbiente::taHomologacao, TzorTipoEmissao::teNormal, "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teContingencia, "EMITIDA EM CONTINGÊNCIA"},
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teNormal, ""},
    };
    // The production, normal-emission case expects an empty message.
    for (const auto& c : cases)
        EXPECT_EQ(FiscalMessage(c.amb, c.emis), c.text);
}

TEST(DANFCeTexts, KeyLineAndProtocol)
{
    nfe::TNFe nfe;
    nfe.infNFe.ID = "NFe35240312345678000195650010000000421000000420";
    nfe.Ide.tpEmis = TzorTipoEmissao::teNormal;
    // A normal emission with no authorization status shows a warning in place of the access key.
    EXPECT_EQ(KeyLine(nfe).text, "NFC-E NÃO ENVIADA PARA SEFAZ");
    EXPECT_TRUE(KeyLine(nfe).warning);
    nfe.Ide.tpEmis = TzorTipoEmissao::teOffLine;
    // An offline emission prints the key without its NFe prefix, in groups of four digits.
    EXPECT_EQ(KeyLine(nfe).text, "3524 0312 3456 7800 0195 6500 1000 0000 4210 0000 0420");
    EXPECT_FALSE(KeyLine(nfe).warning);
    nfe.Ide.tpEmis = TzorTipoEmissao::teNormal;
    nfe.procNFe.cStat = 100;
    // cStat 100 removes the warning even though the emission type is back to normal.
    EXPECT_FALSE(KeyLine(nfe).warning);

    rtl::ScopedFormatSettings brazilian(vxtest::BrazilianSettings());
    // With no protocol number the line is empty, even though cStat is 100.
    EXPECT_EQ(ProtocolLine(nfe), "");
    nfe.procNFe.nProt = "135240000000001";
    EXPECT_EQ(ProtocolLine(nfe), "Protocolo de Autorização: 135240000000001");
    nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 3, 5, 10, 20, 31, 0);
    // The receipt time is added after the number, in day/month/year order under the Brazilian
    // settings.
    EXPECT_EQ(ProtocolLine(nfe), "Protocolo de Autorização: 135240000000001 05/03/2024 10:20:31");
}

// The protocol's caption and the red mark say what the answer says, by the
// one table of answers; the cancelled setting marks without changing the
// protocol's caption.
TEST(DANFCeTexts, ProtocolAndMarkByTheAnswer)
{
    rtl::ScopedFormatSettings brazilian(vxtest::BrazilianSettings());
    const struct {
        int cStat;
        const char* caption;  // "" for no protocol line
        const char* mark;
    } cases[] = {
        {100, "Protocolo de Autorização", ""},
        {150, "Protocolo de Autorização", ""},
        {110, "Protocolo de Denegação de Uso", "NF-e DENEGADA"},
        {205, "Protocolo de Denegação de Uso", "NF-e DENEGADA"},
        {303, "Protocolo de Denegação de Uso", "NF-e DENEGADA"},
        {101, "Protocolo de Homologação de Cancelamento", "NF-e CANCELADA"},
        {135, "Protocolo de Homologação de Cancelamento", "NF-e CANCELADA"},
        {155, "Protocolo de Homologação de Cancelamento", "NF-e CANCELADA"},
        {204, "", "Rejeição: Duplicidade de NF-e"},
        {0, "", ""},
    };
    // Each answer code is checked against both the protocol caption and the mark. Passing true
    // always gives the cancelled mark, whatever the code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cStat);
        nfe::TNFe nfe;
        nfe.procNFe.cStat = c.cStat;
        nfe.procNFe.nProt = "135240000000001";
        nfe.procNFe.xMotivo = "Rejeição: Duplicidade de NF-e";
        // Codes with an empty caption, such as 204 and 0, must give no protocol line at all.
        EXPECT_EQ(ProtocolLine(nfe), *c.caption ? std::string(c.caption) + ": 135240000000001" : "");
        EXPECT_EQ(ReceiptMark(nfe, false), c.mark);
        EXPECT_EQ(ReceiptMark(nfe, true), "NF-e CANCELADA");
    }

    // A cancellation registered in the file: its own protocol.
    nfe::TNFe nfe;
    // The file's cancellation takes precedence over the authorized procNFe, both for the caption
    // and for the protocol number and time.
    nfe.procNFe.cStat = 100;
    nfe.procNFe.nProt = "135240000000001";
    nfe.Cancelamento.cStat = 135;
    nfe.Cancelamento.nProt = "135240000000002";
    nfe.Cancelamento.dhRegEvento = rtl::EncodeDateTime(2024, 3, 6, 8, 0, 0, 0);
    EXPECT_EQ(ProtocolLine(nfe), "Protocolo de Homologação de Cancelamento: 135240000000002 06/03/2024 08:00:00");
    EXPECT_EQ(ReceiptMark(nfe, false), "NF-e CANCELADA");
}

TEST(DANFCeTexts, DatesTheDocumentDoesNotHoldPrintEmpty)
{
    rtl::ScopedFormatSettings brazilian(vxtest::BrazilianSettings());
    // A zero date prints nothing between Emissão and the dash, which leaves two spaces.
    EXPECT_EQ(EmissionAndCopy(0, true), "Emissão  - Via Consumidor");
    EXPECT_EQ(EmissionAndCopy(rtl::EncodeDateTime(2024, 3, 5, 10, 20, 30, 0), false),
              "Emissão 05/03/2024 10:20:30 - Via Estabelecimento");
}

TEST(DANFCeTexts, Consumer)
{
    nfe::TDest dest;
    // An empty recipient is printed as unidentified.
    EXPECT_EQ(ConsumerLine(dest), "CONSUMIDOR NÃO IDENTIFICADO");
    dest.xNome = "MARIA";
    dest.CNPJCPF = "12345678909";
    // Eleven digits are formatted as a CPF and fourteen as a CNPJ.
    EXPECT_EQ(ConsumerLine(dest), "CONSUMIDOR CPF: 123.456.789-09 MARIA");
    dest.CNPJCPF = "12345678000195";
    EXPECT_EQ(ConsumerLine(dest), "CONSUMIDOR CNPJ: 12.345.678/0001-95 MARIA");
    // A foreign id takes precedence over the CNPJCPF that is still set.
    dest.idEstrangeiro = "AB123";
    EXPECT_EQ(ConsumerLine(dest), "CONSUMIDOR Id. Estrangeiro: AB123 MARIA");
    // The second argument replaces the foreign-id caption.
    EXPECT_EQ(ConsumerLine(dest, "CONSUMIDOR ID Estrangeiro: "), "CONSUMIDOR ID Estrangeiro: AB123 MARIA");

    nfe::TEndereco a;
    a.xLgr = " RUA A ";
    a.nro = "10";
    a.xMun = "CURITIBA";
    // Parts are trimmed and joined by spaces, and the empty parts still leave their spaces between
    // 10 and CURITIBA.
    EXPECT_EQ(ConsumerAddress(a), "RUA A 10   CURITIBA");
}

TEST(DANFCeTexts, TotalsAndFooter)
{
    EXPECT_EQ(ItemCountText(3), "003");
    // Only the last three digits are kept, so 1234 gives 234.
    EXPECT_EQ(ItemCountText(1234), "234");
    // The amount rounds to two decimals and groups thousands with dots.
    EXPECT_EQ(Amount(Currency::FromDouble(1234567.891)), "1.234.567,89");
    EXPECT_EQ(Amount(Currency()), "0,00");
    // A zero tribute total prints no line.
    EXPECT_EQ(TributesLine(Currency()), "");
    EXPECT_EQ(TributesLine(Currency::FromDouble(3.21)),
              "   Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,21");
    EXPECT_EQ(TaxpayerMessage("A;B"), "A\rB");
    // A blank system name falls back to the default text.
    EXPECT_EQ(SystemLine("  "), "Projeto Orqa");
    EXPECT_EQ(SystemLine("Brevant Quillo"), "Brevant Quillo");
    // The number is padded to nine digits and the series to three.
    EXPECT_EQ(NumberAndSeries(42, 1), "Número 000000042 - Série 001");
}

}  // namespace
