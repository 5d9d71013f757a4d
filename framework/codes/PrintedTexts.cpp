/*
 * Holds the printed texts of six enumerations as value-to-text rows, each read through
 * LookupTextByValue. It also builds a preview caption from a printout's name, a document's name
 * and a number. Texts are matched by value, so a table may have no row for some values; the CST
 * table has none for the partitions, cstRep41 or cstVazio. A value without a row gives the empty
 * text.
 */
#include "framework/codes/PrintedTexts.h"

#include <iterator>

#include "framework/codes/CodeTable.h"
#include "rtl/Format.h"

namespace framework {
namespace {

// The character after "3" in the cst80 text is the degree sign (0xB0).
VX_CODE_ROWS(kCSTIcmsTexts, TzorCSTIcms,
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
    {cst80, "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
    {cst81, "81 - ICMS DEVIDO À OUTRA UF"},
    {cst90, "90 - ICMS OUTROS"},
    {cstICMSOutraUF, "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
    {cstICMSSN, "SN - SIMPLES NACIONAL"});

VX_CODE_ROWS(kModalidadeFreteTexts, TzorModalidadeFrete,
    {mfContaEmitente, "0 - EMITENTE"},
    {mfContaDestinatario, "1 - DEST/REM"},
    {mfContaTerceiros, "2 - TERCEIROS"},
    {mfSemFrete, "9 - SEM FRETE"});

VX_CODE_ROWS(kIndicadorProcessoTexts, TzorIndicadorProcesso,
    {ipSEFAZ, "SEFAZ"},
    {ipJusticaFederal, "JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, "JUSTIÇA ESTADUAL"},
    {ipSecexRFB, "SECEX / RFB"},
    {ipOutros, "OUTROS"});

// fpCreditoLoja and fpCreditoEmLoja are separate values with separate texts, "Crédito Loja" and
// "Crédito em Loja".
VX_CODE_ROWS(kFormaPagamentoTexts, TzorFormaPagamento,
    {fpDinheiro, "Dinheiro"},
    {fpCheque, "Cheque"},
    {fpCartaoCredito, "Cartão de Crédito"},
    {fpCartaoDebito, "Cartão de Débito"},
    {fpCreditoLoja, "Crédito Loja"},
    {fpValeAlimentacao, "Vale Alimentação"},
    {fpValeRefeicao, "Vale Refeição"},
    {fpValePresente, "Vale Presente"},
    {fpValeCombustivel, "Vale Combustível"},
    {fpDuplicataMercantil, "Duplicata Mercantil"},
    {fpBoletoBancario, "Boleto Bancário"},
    {fpDepositoBancario, "Depósito Bancário"},
    {fpPagamentoInstantaneo, "Pagamento Instantâneo (PIX)"},
    {fpTransferenciaBancaria, "Transferência bancária / Carteira Digital"},
    {fpProgramaFidelidade, "Programa de fidelidade / Cashback / Crédito Virtual"},
    {fpPagamentoInstantaneoEstatico, "PIX estático"},
    {fpCreditoEmLoja, "Crédito em Loja"},
    {fpPagamentoEletronicoNaoInformado, "Pagamento Eletrônico não Informado"},
    {fpSemPagamento, "Sem pagamento"},
    {fpOutro, "Outro"});

VX_CODE_ROWS(kModalTexts, TzorteModal,
    {mdRodoviario, "RODOVIÁRIO"},
    {mdAereo, "AÉREO"},
    {mdAquaviario, "AQUAVIÁRIO"},
    {mdFerroviario, "FERROVIÁRIO"},
    {mdDutoviario, "DUTOVIÁRIO"},
    {mdMultimodal, "MULTIMODAL"});

// The last two texts carry no accent and no cedilla.
VX_CODE_ROWS(kRspSegTexts, TzorteRspSeg,
    {rsRemetente, "REMETENTE"},
    {rsExpedidor, "EXPEDIDOR"},
    {rsRecebedor, "RECEBEDOR"},
    {rsDestinatario, "DESTINATARIO"},
    {rsEmitenteCTe, "EMITENTE"},
    {rsTomadorServico, "TOMADOR SERVICO"});

// The CST table must keep its 16 rows; adding or dropping one fails the build.
static_assert(std::size(kCSTIcmsTexts) == 16);

}  // namespace

// cst90 and cstICMSOutraUF both print a text starting with "90 - "; only the wording after the
// code tells them apart.
std::string DescribeCSTIcms(TzorCSTIcms value) { return LookupTextByValue(value, kCSTIcmsTexts); }
std::string DescribeModalidadeFrete(TzorModalidadeFrete value) {
    return LookupTextByValue(value, kModalidadeFreteTexts);
}
std::string DescribeIndicadorProcesso(TzorIndicadorProcesso value) {
    return LookupTextByValue(value, kIndicadorProcessoTexts);
}
std::string DescribeFormaPagamento(TzorFormaPagamento value) {
    return LookupTextByValue(value, kFormaPagamentoTexts);
}
std::string DescribeModal(TzorteModal value) { return LookupTextByValue(value, kModalTexts); }
std::string DescribeRspSeg(TzorteRspSeg value) { return LookupTextByValue(value, kRspSegTexts); }

std::string PreviewCaption(std::string_view printout, std::string_view document, int number) {
    // The number is filled with zeros to nine digits and grouped in threes: 47612 gives
    // "000.047.612", so the caption reads "DANFE - NF-e nº 000.047.612".
    return std::string(printout) + " - " + std::string(document) + " nº " + rtl::FormatFloat("000,000,000", number);
}

}  // namespace framework
