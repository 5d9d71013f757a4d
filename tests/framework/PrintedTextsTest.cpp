// Printed texts, tax-group identifiers, the UF table and the event table.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "framework/codes/EventTable.h"
#include "framework/codes/IcmsGroupIds.h"
#include "framework/codes/PrintedTexts.h"

namespace framework {
namespace {

// The texts are compared as Windows-1252 bytes; these expectations are written
// with \x escapes so that a text stored in any other character set fails.
TEST(PrintedTexts, NonAsciiLettersAreWindows1252Bytes) {
    EXPECT_EQ(DescribeCSTIcms(TzorCSTIcms::cst00), "00 - TRIBUTA\xC7\xC3O NORMAL DO ICMS");
    EXPECT_EQ(DescribeCSTIcms(TzorCSTIcms::cst80),
              "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBU\xCD" "DO AO TOMADOR OU 3\xB0 POR ST");
    EXPECT_EQ(DescribeCSTIcms(TzorCSTIcms::cst81), "81 - ICMS DEVIDO \xC0 OUTRA UF");
    EXPECT_EQ(DescribeIndicadorProcesso(TzorIndicadorProcesso::ipJusticaFederal), "JUSTI\xC7" "A FEDERAL");
    EXPECT_EQ(DescribeFormaPagamento(TzorFormaPagamento::fpCartaoCredito), "Cart\xE3o de Cr\xE9" "dito");
    EXPECT_EQ(DescribeFormaPagamento(TzorFormaPagamento::fpValeCombustivel), "Vale Combust\xEDvel");
    EXPECT_EQ(DescribeModal(TzorteModal::mdAereo), "A\xC9REO");
    EXPECT_EQ(DescribeModal(TzorteModal::mdRodoviario), "RODOVI\xC1RIO");
}

// cstPart10, cstPart90, cstRep41 and cstVazio have no printed text and give empty; cstICMSOutraUF
// prints with the same "90" prefix as cst90.
TEST(PrintedTexts, CstIcms) {
    using enum TzorCSTIcms;
    const std::pair<TzorCSTIcms, std::string_view> expected[] = {
        {cst00, "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
        {cst10, "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
        {cst20, "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
        {cst30, "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
        {cst40, "40 - ICMS ISENÇÃO"},
        {cst41, "41 - ICMS NÃO TRIBUTADO"},
        {cst45, "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
        {cst50, "50 - ICMS SUSPENSÃO"},
        {cst51, "51 - ICMS DIFERIDO"},
        {cst60, "60 - ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA"},
        {cst70, "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
        {cst81, "81 - ICMS DEVIDO À OUTRA UF"},
        {cst90, "90 - ICMS OUTROS"},
        {cstPart10, ""},
        {cstPart90, ""},
        {cstRep41, ""},
        {cstVazio, ""},
        {cstICMSOutraUF, "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
        {cstICMSSN, "SN - SIMPLES NACIONAL"},
    };
    // The enumerator's number in the failure message shows which row failed.
    for (const auto& [value, text] : expected) EXPECT_EQ(DescribeCSTIcms(value), text) << int(value);
}

TEST(PrintedTexts, SelectionsAndTables) {
    // The leading digit is the printed code, not the enumerator's position: the fourth value
    // prints 9, while the number 4 lies outside the enumeration.
    EXPECT_EQ(DescribeModalidadeFrete(TzorModalidadeFrete::mfContaEmitente), "0 - EMITENTE");
    EXPECT_EQ(DescribeModalidadeFrete(TzorModalidadeFrete::mfContaDestinatario), "1 - DEST/REM");
    EXPECT_EQ(DescribeModalidadeFrete(TzorModalidadeFrete::mfContaTerceiros), "2 - TERCEIROS");
    EXPECT_EQ(DescribeModalidadeFrete(TzorModalidadeFrete::mfSemFrete), "9 - SEM FRETE");

    EXPECT_EQ(DescribeIndicadorProcesso(TzorIndicadorProcesso::ipSEFAZ), "SEFAZ");
    EXPECT_EQ(DescribeIndicadorProcesso(TzorIndicadorProcesso::ipJusticaEstadual), "JUSTIÇA ESTADUAL");
    EXPECT_EQ(DescribeIndicadorProcesso(TzorIndicadorProcesso::ipSecexRFB), "SECEX / RFB");
    EXPECT_EQ(DescribeIndicadorProcesso(TzorIndicadorProcesso::ipOutros), "OUTROS");

    using enum TzorFormaPagamento;
    const std::pair<TzorFormaPagamento, std::string_view> payments[] = {
        {fpDinheiro, "Dinheiro"}, {fpCheque, "Cheque"}, {fpCartaoCredito, "Cartão de Crédito"},
        {fpCartaoDebito, "Cartão de Débito"}, {fpCreditoLoja, "Crédito Loja"},
        {fpValeAlimentacao, "Vale Alimentação"}, {fpValeRefeicao, "Vale Refeição"},
        {fpValePresente, "Vale Presente"}, {fpValeCombustivel, "Vale Combustível"},
        {fpBoletoBancario, "Boleto Bancário"}, {fpPagamentoInstantaneo, "Pagamento Instantâneo (PIX)"},
        {fpProgramaFidelidade, "Programa de fidelidade / Cashback / Crédito Virtual"},
        {fpPagamentoInstantaneoEstatico, "PIX estático"}, {fpSemPagamento, "Sem pagamento"}, {fpOutro, "Outro"},
    };
    for (const auto& [value, text] : payments) EXPECT_EQ(DescribeFormaPagamento(value), text);

    EXPECT_EQ(DescribeModal(TzorteModal::mdAquaviario), "AQUAVIÁRIO");
    EXPECT_EQ(DescribeModal(TzorteModal::mdFerroviario), "FERROVIÁRIO");
    EXPECT_EQ(DescribeModal(TzorteModal::mdDutoviario), "DUTOVIÁRIO");
    EXPECT_EQ(DescribeModal(TzorteModal::mdMultimodal), "MULTIMODAL");

    // These texts carry no accented letters, unlike the modal texts above.
    EXPECT_EQ(DescribeRspSeg(TzorteRspSeg::rsRemetente), "REMETENTE");
    EXPECT_EQ(DescribeRspSeg(TzorteRspSeg::rsExpedidor), "EXPEDIDOR");
    EXPECT_EQ(DescribeRspSeg(TzorteRspSeg::rsRecebedor), "RECEBEDOR");
    EXPECT_EQ(DescribeRspSeg(TzorteRspSeg::rsDestinatario), "DESTINATARIO");
    EXPECT_EQ(DescribeRspSeg(TzorteRspSeg::rsEmitenteCTe), "EMITENTE");
    EXPECT_EQ(DescribeRspSeg(TzorteRspSeg::rsTomadorServico), "TOMADOR SERVICO");

    // A number outside the enumeration has no text.
    EXPECT_EQ(DescribeModalidadeFrete(static_cast<TzorModalidadeFrete>(4)), "");
    EXPECT_EQ(DescribeModal(static_cast<TzorteModal>(6)), "");
}

// Several codes share a group: 103, 300 and 400 map to the 102 suffix and "10d", and 203 maps to
// 202 and "10f". csosnVazio gives empty for both the suffix and the layout id.
TEST(IcmsGroupIds, SimplesNacional) {
    using enum TzorCSOSNIcms;
    struct Row {
        TzorCSOSNIcms value;
        std::string_view suffix, layoutId;
    };
    const Row rows[] = {
        {csosnVazio, "", ""},       {csosn101, "101", "10c"}, {csosn102, "102", "10d"},
        {csosn103, "102", "10d"},   {csosn201, "201", "10e"}, {csosn202, "202", "10f"},
        {csosn203, "202", "10f"},   {csosn300, "102", "10d"}, {csosn400, "102", "10d"},
        {csosn500, "500", "10g"},   {csosn900, "900", "10h"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetIcmsSnGroupSuffix(r.value), r.suffix) << int(r.value);
        EXPECT_EQ(GetIcmsSnGroupLayoutId(r.value), r.layoutId) << int(r.value);
    }
}

// 40, 41 and 50 share "06", and both partilha codes share "10a". cst45, cstVazio, cstICMSOutraUF
// and cstICMSSN have no layout id.
TEST(IcmsGroupIds, RegularIcms) {
    using enum TzorCSTIcms;
    const std::pair<TzorCSTIcms, std::string_view> expected[] = {
        {cst00, "02"}, {cst10, "03"}, {cst20, "04"}, {cst30, "05"}, {cst40, "06"},
        {cst41, "06"}, {cst45, ""}, {cst50, "06"}, {cst51, "07"}, {cst60, "08"},
        {cst70, "09"}, {cst80, "10"}, {cst81, "11"}, {cst90, "12"}, {cstPart10, "10a"},
        {cstPart90, "10a"}, {cstRep41, "10b"}, {cstVazio, ""}, {cstICMSOutraUF, ""},
        {cstICMSSN, ""},
    };
    for (const auto& [value, id] : expected) EXPECT_EQ(GetIcmsGroupLayoutId(value), id) << int(value);
}

// The rows are in enumerator order, and the ASSERT on the ordinal keeps table and enumeration
// aligned. Every code decodes back to its value with ok set. teEPEC and teEPECNFe share the word
// "EPEC" but not the code, so only the code tells them apart.
TEST(EventTable, EveryKindHasItsCodeAndWord) {
    using enum TzorTpEvento;
    struct Row {
        TzorTpEvento value;
        std::string_view code, word;
    };
    const Row rows[] = {
        {teCCe, "110110", "CCe"},
        {teCancelamento, "110111", "Cancelamento"},
        {teManifDestConfirmacao, "210200", "Confirmacao"},
        {teManifDestCiencia, "210210", "Ciencia"},
        {teManifDestDesconhecimento, "210220", "Desconhecimento"},
        {teManifDestOperNaoRealizada, "210240", "NaoRealizada"},
        {teEncerramento, "110112", "Encerramento"},
        {teEPEC, "110113", "EPEC"},
        {teInclusaoCondutor, "110114", "IncCondutor"},
        {teMultiModal, "110160", "Multimodal"},
        {teRegistroPassagem, "310620", "RegPassagem"},
        {teRegistroPassagemBRId, "510620", "RegPassagemBRId"},
        {teEPECNFe, "110140", "EPEC"},
        {teRegistroCTe, "610600", "RegCTe"},
        {teRegistroPassagemNFeCancelado, "610501", "RegPassagemNFeCancelado"},
        {teRegistroPassagemNFeRFID, "610550", "RegPassagemNFeRFID"},
        {teCTeCancelado, "610601", "CTeCancelado"},
        {teMDFeCancelado, "610611", "MDFeCancelado"},
        {teVistoriaSuframa, "990900", "VistoriaSuframa"},
        {tePedProrrog1, "111500", "PedProrrog1"},
        {tePedProrrog2, "111501", "PedProrrog2"},
        {teCanPedProrrog1, "111502", "CanPedProrrog1"},
        {teCanPedProrrog2, "111503", "CanPedProrrog2"},
        {teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
        {teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
        {teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
        {teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
        {teRegistroPassagemNFe, "610500", "RegPassagemNFe"},
        {teConfInternalizacao, "990910", "ConfInternalizacao"},
        {teCTeAutorizado, "000000", "CTeAutorizado"},
        {teMDFeAutorizado, "610610", "MDFeAutorizado"},
        {tePrestDesacordo, "610110", "PrestDesacordo"},
        {teGTV, "110170", "GTV"},
    };
    ASSERT_EQ(std::size(rows), 33u);
    for (int i = 0; i < 33; ++i) {
        const Row& r = rows[i];
        ASSERT_EQ(static_cast<int>(r.value), i);
        EXPECT_EQ(EncodeTpEvento(r.value), r.code) << i;
        EXPECT_EQ(DescribeTpEvento(r.value), r.word) << i;
        bool ok = false;
        EXPECT_EQ(DecodeTpEvento(r.code, ok), r.value) << r.code;
        EXPECT_TRUE(ok) << r.code;
    }
    // 33 is the first number past the last row, and it gives an empty code and word.
    EXPECT_EQ(EncodeTpEvento(static_cast<TzorTpEvento>(33)), "");
    EXPECT_EQ(DescribeTpEvento(static_cast<TzorTpEvento>(33)), "");
}

// An unknown code returns teCCe, ordinal 0, and sets ok to false; callers must test ok, because
// teCCe is also a real result. Matching is exact, so a trailing space or a short code fails.
TEST(EventTable, UnknownCodeGivesCCeWithFalse) {
    for (std::string_view code : {"999999", "", "110111 ", "11011"}) {
        bool ok = true;
        EXPECT_EQ(DecodeTpEvento(code, ok), TzorTpEvento::teCCe) << code;
        EXPECT_FALSE(ok) << code;
    }
}

}  // namespace
}  // namespace framework
