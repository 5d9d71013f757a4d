#include <gtest/gtest.h>

#include "nfe_print/SimplificadoValues.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;

TEST(SimplifiedValues, StatusLineTheLastThatAppliesWins)
{
    struct Case {
        TzorTipoAmbiente tpAmb;
        TzorTipoEmissao tpEmis;
        int cStat;
        bool cancelledSetting;
        const char* expected;
    };
    const Case cases[] = {
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teNormal, 100, false, ""},
        {TzorTipoAmbiente::taHomologacao, TzorTipoEmissao::teNormal, 100, false, "HOMOLOGAÇÃO - SEM VALOR FISCAL"},
        {TzorTipoAmbiente::taHomologacao, TzorTipoEmissao::teFSDA, 0, false,
         "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos"},
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teNormal, 204, false, "Duplicidade de NF-e"},
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teNormal, 155, false, "NF-e CANCELADA"},
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teNormal, 100, true, "NF-e CANCELADA"},
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teNormal, 110, false, "NF-e DENEGADA"},
        // The cancelled setting needs a protocol.
        {TzorTipoAmbiente::taProducao, TzorTipoEmissao::teNormal, 0, true, ""},
    };
    for (const Case& c : cases) {
        nfe::TNFe nfe;
        nfe.Ide.tpAmb = c.tpAmb;
        nfe.Ide.tpEmis = c.tpEmis;
        nfe.procNFe.cStat = c.cStat;
        nfe.procNFe.xMotivo = "Duplicidade de NF-e";
        TDANFeFormSettings settings;
        settings.NFeCancelada = c.cancelledSetting;
        EXPECT_EQ(SimplifiedStatusLine(nfe, settings), c.expected) << c.cStat;
    }
}

TEST(SimplifiedValues, ProtocolEmissionKindAndNumber)
{
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    nfe::TNFe nfe;
    nfe.Ide.nNF = 123;
    nfe.Ide.serie = 1;
    EXPECT_EQ(SimplifiedNumberLine(nfe), "Número: 000.000.123 - Série: 001");
    EXPECT_EQ(SimplifiedEmissionKind(nfe), "EMISSÃO NORMAL");
    nfe.Ide.tpEmis = TzorTipoEmissao::teContingencia;
    EXPECT_EQ(SimplifiedEmissionKind(nfe), "CONTINGENCIA FS-DA");

    TDANFeFormSettings settings;
    nfe.procNFe.cStat = 100;
    nfe.procNFe.nProt = "135180553190074";
    EXPECT_EQ(SimplifiedProtocolText(nfe, settings), "135180553190074");  // no 30/12/1899 for no date
    nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2018, 8, 16, 11, 55, 39);
    EXPECT_EQ(SimplifiedProtocolText(nfe, settings), "135180553190074 16/08/2018 11:55:39");
    settings.ProtocoloNFe = "999 01/01/2020";
    EXPECT_EQ(SimplifiedProtocolText(nfe, settings), "999 01/01/2020");

    EXPECT_EQ(SimplifiedProtocolCaption(nfe), "Protocolo de Autorização");  // in contingency too
    nfe.Ide.tpEmis = TzorTipoEmissao::teNormal;
    nfe.procNFe.cStat = 151;
    EXPECT_EQ(SimplifiedProtocolCaption(nfe), "Protocolo de Homologação de Cancelamento");
    nfe.procNFe.cStat = 110;
    EXPECT_EQ(SimplifiedProtocolCaption(nfe), "Protocolo de Denegação de Uso");
    // A protocol that authorises nothing, and none, print neither caption nor
    // protocol, whatever the settings' protocol.
    for (int cStat : {204, 0}) {
        nfe.procNFe.cStat = cStat;
        EXPECT_EQ(SimplifiedProtocolCaption(nfe), "") << cStat;
        EXPECT_EQ(SimplifiedProtocolText(nfe, settings), "") << cStat;
    }
}

// The key's barcode, or the mark in its place, as the A4 key box has them.
TEST(SimplifiedValues, KeyBarcodeOrTheMarkInItsPlace)
{
    const struct {
        TzorTipoEmissao tpEmis;
        int cStat;
        bool barcode;
        const char* mark;
    } cases[] = {
        {TzorTipoEmissao::teNormal, 100, true, ""},
        {TzorTipoEmissao::teNormal, 110, true, ""},
        {TzorTipoEmissao::teNormal, 101, true, ""},
        {TzorTipoEmissao::teNormal, 204, false, "Duplicidade de NF-e"},
        {TzorTipoEmissao::teFSDA, 204, false, "Duplicidade de NF-e"},
        {TzorTipoEmissao::teNormal, 0, false, "NF-E NÃO ENVIADA PARA SEFAZ"},
        {TzorTipoEmissao::teSCAN, 0, false, "NF-E NÃO ENVIADA PARA SEFAZ"},
        {TzorTipoEmissao::teFSDA, 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cStat);
        nfe::TNFe nfe;
        nfe.Ide.tpEmis = c.tpEmis;
        nfe.procNFe.cStat = c.cStat;
        nfe.procNFe.xMotivo = "Duplicidade de NF-e";
        const SimplifiedKeyMark key = SimplifiedKeyMarkOf(nfe);
        EXPECT_EQ(key.barcode, c.barcode);
        EXPECT_EQ(key.mark, c.mark);
    }
}

TEST(SimplifiedValues, AddressLeavesOutWhatTheDocumentDoesNotHold)
{
    nfe::TEndereco a;
    a.xLgr = "Rua Fonseca";
    a.nro = "0";
    a.xMun = "Campinas";
    a.UF = "SP";
    EXPECT_EQ(SimplifiedAddress(a), "Rua Fonseca, Campinas/ SP");
    a.nro = "2";
    a.xCpl = "Sala 3";
    a.xBairro = "Centro";
    EXPECT_EQ(SimplifiedAddress(a), "Rua Fonseca, 2, Sala 3, Centro, Campinas/ SP");
}

TEST(SimplifiedValues, TributesShareOfTheTotalNeverDividesByZero)
{
    const auto money = [](double v) { return rtl::Currency::FromDouble(v); };
    EXPECT_EQ(TributesLine(money(12.5), money(100)), "Valor aprox. dos tributos: 12,50(12,50%)(Fonte: IBPT)");
    EXPECT_EQ(TributesLine(money(0), money(9.06)), "Valor aprox. dos tributos: 0,00(0,00%)(Fonte: IBPT)");
    EXPECT_EQ(TributesLine(money(12.5), money(0)), "Valor aprox. dos tributos: 12,50(Fonte: IBPT)");
    EXPECT_EQ(TributesLine(money(0), money(0)), "Valor aprox. dos tributos: 0,00(Fonte: IBPT)");
}

}  // namespace
}  // namespace nfe_print
