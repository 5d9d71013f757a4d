/*
 * Declares the fixed value sets of the NF-e and CT-e layouts and, for most of them, a pair of
 * functions that turn a value into its XML code and back again. Writers call the Encode functions.
 * Code that must know whether a code was recognised calls the two-argument Decode and tests ok.
 * The XML readers use the one-argument forms generated at the end of the file, which accept any
 * text and fall back to a value without saying so. A few sets have only an encoder, the author and
 * situation kinds are plain ints, and the last group of enumerations has no codes at all.
 */
#pragma once
// Enumerations shared by the NF-e and CT-e documents, and their conversions
// to and from the codes that the XML layouts carry.
//
// For each enumeration TzorXxx (or TXxx):
//   std::string EncodeXxx(value)                  value to XML code ("" when the
//                                                 value has no code)
//   TzorXxx     DecodeXxx(code, ok)               code to value; an unknown code
//                                                 gives the table's first value
//                                                 with ok == false
//   TzorXxx     DecodeXxx(code)                   the same, for callers that do
//                                                 not test the flag (the readers)
// The rules the tables follow are in framework/codes/CodeTable.h. Nothing raises.
#include <string>
#include <string_view>

#include "framework/codes/CodeTable.h"

namespace framework {

// ---------------------------------------------------------------------------
// Identification, parties and emission

enum class TzorIndicadorPagamento { ipVista, ipPrazo, ipOutras };
// Seven layouts, tiSemGeracao (0) to tiNFCeA4 (6). The XML code of each comes from
// EncodeTipoImpressao, not from the enumerator's integer value.
enum class TzorTipoImpressao { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiNFCeA4 };
// Nine types, teNormal (0) to teOffLine (8). A reader that meets an unknown code gets one of these
// with no sign of the failure, so use the two-argument DecodeTipoEmissao where that matters.
enum class TzorTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
// The prefix "ta" recurs in TzorTagAssinatura (taSempre). Only the enum class scope keeps the two
// sets apart, so turning either into a plain enum would make their names collide.
enum class TzorTipoAmbiente { taProducao, taHomologacao };
enum class TzorProcessoEmissao { peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco };
enum class TzorDestinoOperacao { doInterna, doInterestadual, doExterior };
enum class TzorConsumidorFinal { cfNao, cfConsumidorFinal };
enum class TzorPresencaComprador { pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcOutros };
// The lower-case "ind" is kept as declared. The conversion pair is named EncodeIndIEDest and
// DecodeIndIEDest, so searching by the type name will not find it.
enum class TzorindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum class TzorECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
// crtSimplesNacionalMEI is code 4 of layout 4.00 (Simples Nacional - MEI).
enum class TzorCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI };

// ---------------------------------------------------------------------------
// Products and items

enum class TzorIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
// Twelve ways, tvMaritima (0) to tvHandcarry (11).
enum class TzorTipoViaTransp {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
    tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry
};
// The prefix "ti" is shared with TzorTipoImpressao, and the enum class scope keeps tiContaPropria
// and tiSemGeracao apart.
enum class TzorTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };

// ---------------------------------------------------------------------------
// Taxes (the ICMS tables also serve the CT-e)

enum class TzorOrigemMercadoria {
    // Nine origins with the integer values 0 to 8 in declaration order.
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70
};
// csosnVazio comes first, so a value-initialised TzorCSOSNIcms is the empty value rather than a
// real CSOSN.
enum class TzorCSOSNIcms {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
    csosn500, csosn900
};
// Twenty values: fourteen plain situations, cst00 to cst90, then six special ones. cstVazio is
// value 17, not 0, so a value-initialised TzorCSTIcms is cst00, not the empty value.
enum class TzorCSTIcms {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
    cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN
};
enum class TzorDeterminacaoBaseIcms { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
// A separate type from the non-ST set. The same position means different things in each: 0 is
// dbisPrecoTabelado here but dbiMargemValorAgregado there.
enum class TzorDeterminacaoBaseIcmsST {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado, dbisPauta
};
// Thirteen reasons, mdiTaxi (0) to mdiOlimpiadaRio2016 (12).
enum class TzorMotivoDesoneracaoICMS {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016
};
// The enumerators are not in numeric order of their suffixes. For example,
// static_cast<int>(TzorCstIpi::ipi01) is 4 and ipi99 is 3, so get codes from EncodeCstIpi rather
// than from the integer.
enum class TzorCstIpi {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
// Thirty-three values. The integer value does not match the suffix: pis01 is 0, pis49 is 9 and
// pis99 is 32.
enum class TzorCstPis {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09,
    pis49, pis50, pis51, pis52, pis53, pis54, pis55, pis56,
    pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67,
    pis70, pis71, pis72, pis73, pis74, pis75,
    pis98, pis99
};
// Laid out enumerator for enumerator like TzorCstPis, so each cofNN has the same integer value as
// pisNN. Even so, each set converts only through its own pair of functions.
enum class TzorCstCofins {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09,
    cof49, cof50, cof51, cof52, cof53, cof54, cof55, cof56,
    cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67,
    cof70, cof71, cof72, cof73, cof74, cof75,
    cof98, cof99
};
// ISSQNcSitTribVazio comes first and is the value-initialised state.
enum class TzorISSQNcSitTrib {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA
};
// The prefix "ii" is also used by TzorindIncentivo (iiSim), and only the enum class scope
// separates them. The pair is named EncodeIndISS and DecodeIndISS.
enum class TzorindISS {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum class TzorindIncentivo { iiSim, iiNao };
// RTISSNenhum is the last value (6), yet an unknown code decodes to it, so this fallback does not
// follow declaration order.
enum class TzorRegTribISSQN {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
    RTISSMEI, RTISSMEEPP, RTISSNenhum
};

// ---------------------------------------------------------------------------
// Transport, billing and payment

enum class TzorModalidadeFrete { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete };
// "ip" is also the prefix of TzorIndicadorPagamento (ipVista, ipOutras). Both sets have an
// ipOutros/ipOutras-style name, kept apart only by scope.
enum class TzorIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
// Twenty ways, fpDinheiro (0) to fpOutro (19).
enum class TzorFormaPagamento {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
    fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
    fpDepositoBancario, fpPagamentoInstantaneo, fpTransferenciaBancaria, fpProgramaFidelidade,
    fpPagamentoInstantaneoEstatico, fpCreditoEmLoja, fpPagamentoEletronicoNaoInformado, fpSemPagamento, fpOutro
};
// Five brands, with bcOutros last (4).
enum class TzorBandeiraCartao { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros };

// ---------------------------------------------------------------------------
// Transport documents (CT-e)

enum class TzorteModal { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
// Six parties, rsRemetente (0) to rsTomadorServico (5). They convert through EncodeRspSeg and
// DecodeRspSeg, whose names drop the "te" of the type name, as do the other CT-e pairs.
enum class TzorteRspSeg { rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico };
// trNaoAplicavel is 0, so a value-initialised field reads as not applicable.
enum class TzorteTipoRodado { trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros };
// tcNaoAplicavel is 0, in the same way as the vehicle type above.
enum class TzorteTipoCarroceria { tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider };
// "tp" is also the prefix of TzorTamanhoPapel (tpA4), and the enum class scope keeps them apart.
enum class TzorteProp { tpTACAgregado, tpTACIndependente, tpOutros };
enum class TzorteModeloNF { moNF011AAvulsa, moNFProdutor };
// Lacks the Tzor prefix of its neighbours. It has no decoder with or without the flag; only
// EncodeUnidMed converts it.
enum class TUnidMed { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum class TzorUnidTransp { utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros };
enum class TzorUnidCarga { ucContainer, ucULD, ucPallet, ucOutros };

// ---------------------------------------------------------------------------
// Tax-authority service messages

enum class TzorIndicadorEmissor { ieTodos, ieRaizCNPJDiferente };
enum class TzorIndicadorContinuacao { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
enum class TzorIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };

// ---------------------------------------------------------------------------
// Enumerations without codes

// Quantity and unit-price display format of the DANFE.
enum class TDetFormato { tdetInteger, tdetMascara };
// Position of the receipt stub on the printed documents.
enum class TPosRecibo { prCabecalho, prRodape };
// DACTE paper.
enum class TzorTamanhoPapel { tpA4, tpA4_2vias, tpA5 };
// When the writers emit the signature group.
enum class TzorTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
// ISS withholding of the NF-e ISSQN group.
enum class TzorindISSRet { iirSim, iirNao };

// ---------------------------------------------------------------------------
// Conversions

std::string EncodeIndicadorPagamento(TzorIndicadorPagamento value);
// ok lets a caller tell an unknown code from a code that really maps to the fallback value, since
// both return the same enumerator.
TzorIndicadorPagamento DecodeIndicadorPagamento(std::string_view code, bool& ok);
std::string EncodeTipoImpressao(TzorTipoImpressao value);
TzorTipoImpressao DecodeTipoImpressao(std::string_view code, bool& ok);
std::string EncodeTipoEmissao(TzorTipoEmissao value);
TzorTipoEmissao DecodeTipoEmissao(std::string_view code, bool& ok);
std::string EncodeTipoAmbiente(TzorTipoAmbiente value);
TzorTipoAmbiente DecodeTipoAmbiente(std::string_view code, bool& ok);
std::string EncodeProcessoEmissao(TzorProcessoEmissao value);
TzorProcessoEmissao DecodeProcessoEmissao(std::string_view code, bool& ok);
std::string EncodeDestinoOperacao(TzorDestinoOperacao value);
TzorDestinoOperacao DecodeDestinoOperacao(std::string_view code, bool& ok);
std::string EncodeConsumidorFinal(TzorConsumidorFinal value);
TzorConsumidorFinal DecodeConsumidorFinal(std::string_view code, bool& ok);
std::string EncodePresencaComprador(TzorPresencaComprador value);
TzorPresencaComprador DecodePresencaComprador(std::string_view code, bool& ok);
std::string EncodeIndIEDest(TzorindIEDest value);
TzorindIEDest DecodeIndIEDest(std::string_view code, bool& ok);
std::string EncodeECFModRef(TzorECFModRef value);
TzorECFModRef DecodeECFModRef(std::string_view code, bool& ok);
// "" and "3" both decode to crtRegimeNormal; crtRegimeNormal encodes to "3".
std::string EncodeCRT(TzorCRT value);
// Because "" decodes to crtRegimeNormal and crtRegimeNormal encodes to "3", a document read
// without a CRT and written back comes out with "3".
TzorCRT DecodeCRT(std::string_view code, bool& ok);
// The regimes whose items carry a CSOSN instead of a CST: the Simples
// Nacional and its MEI.
constexpr bool IsSimplesNacional(TzorCRT crt)
{
    // Example: crtSimplesExcessoReceita and crtRegimeNormal both give false, so only two of the
    // four regimes take the CSOSN path. Being constexpr, the test also works in constant
    // expressions.
    return crt == TzorCRT::crtSimplesNacional || crt == TzorCRT::crtSimplesNacionalMEI;
}

// An unknown code gives itNaoSomaTotalNFe.
std::string EncodeIndicadorTotal(TzorIndicadorTotal value);
// Here the fallback is the second enumerator, not the first.
TzorIndicadorTotal DecodeIndicadorTotal(std::string_view code, bool& ok);
std::string EncodeTipoViaTransp(TzorTipoViaTransp value);
TzorTipoViaTransp DecodeTipoViaTransp(std::string_view code, bool& ok);
std::string EncodeTipoIntermedio(TzorTipoIntermedio value);
TzorTipoIntermedio DecodeTipoIntermedio(std::string_view code, bool& ok);

std::string EncodeOrigemMercadoria(TzorOrigemMercadoria value);
TzorOrigemMercadoria DecodeOrigemMercadoria(std::string_view code, bool& ok);
// csosnVazio encodes to "0", but "0" is not a code: the empty text decodes to
// csosnVazio.
std::string EncodeCSOSNIcms(TzorCSOSNIcms value);
// Round trip: csosnVazio encodes to "0", but decoding "0" is a failure with ok false and the
// table's first value. Only empty element text reads back as csosnVazio.
TzorCSOSNIcms DecodeCSOSNIcms(std::string_view code, bool& ok);
// Encoding and decoding use different tables: the partition and ST-retention
// values encode to the code of their group, "91" and "92" decode to
// cstICMSOutraUF and cstICMSSN, and decoding never yields cst45, cstPart10,
// cstPart90, cstRep41 or cstVazio.
std::string EncodeCSTIcms(TzorCSTIcms value);
// Round trip example: cstPart10 is written as its group's code, and reading that code back cannot
// give cstPart10. A document re-read from its own output therefore loses the partition and
// ST-retention distinction held in the CST alone.
TzorCSTIcms DecodeCSTIcms(std::string_view code, bool& ok);
std::string EncodeDeterminacaoBaseIcms(TzorDeterminacaoBaseIcms value);
TzorDeterminacaoBaseIcms DecodeDeterminacaoBaseIcms(std::string_view code, bool& ok);
std::string EncodeDeterminacaoBaseIcmsST(TzorDeterminacaoBaseIcmsST value);
TzorDeterminacaoBaseIcmsST DecodeDeterminacaoBaseIcmsST(std::string_view code, bool& ok);
std::string EncodeMotivoDesoneracaoICMS(TzorMotivoDesoneracaoICMS value);
TzorMotivoDesoneracaoICMS DecodeMotivoDesoneracaoICMS(std::string_view code, bool& ok);
// Always convert through this pair, because the enumerators' integer values do not follow their
// codes.
std::string EncodeCstIpi(TzorCstIpi value);
TzorCstIpi DecodeCstIpi(std::string_view code, bool& ok);
std::string EncodeCstPis(TzorCstPis value);
TzorCstPis DecodeCstPis(std::string_view code, bool& ok);
std::string EncodeCstCofins(TzorCstCofins value);
TzorCstCofins DecodeCstCofins(std::string_view code, bool& ok);
std::string EncodeISSQNcSitTrib(TzorISSQNcSitTrib value);
TzorISSQNcSitTrib DecodeISSQNcSitTrib(std::string_view code, bool& ok);
std::string EncodeIndISS(TzorindISS value);
TzorindISS DecodeIndISS(std::string_view code, bool& ok);
std::string EncodeIndIncentivo(TzorindIncentivo value);
TzorindIncentivo DecodeIndIncentivo(std::string_view code, bool& ok);
// An unknown code gives RTISSNenhum.
std::string EncodeRegTribISSQN(TzorRegTribISSQN value);
TzorRegTribISSQN DecodeRegTribISSQN(std::string_view code, bool& ok);

// mfSemFrete is the last of four values (3).
std::string EncodeModalidadeFrete(TzorModalidadeFrete value);
TzorModalidadeFrete DecodeModalidadeFrete(std::string_view code, bool& ok);
std::string EncodeIndicadorProcesso(TzorIndicadorProcesso value);
TzorIndicadorProcesso DecodeIndicadorProcesso(std::string_view code, bool& ok);
std::string EncodeFormaPagamento(TzorFormaPagamento value);
TzorFormaPagamento DecodeFormaPagamento(std::string_view code, bool& ok);
std::string EncodeBandeiraCartao(TzorBandeiraCartao value);
TzorBandeiraCartao DecodeBandeiraCartao(std::string_view code, bool& ok);

std::string EncodeModal(TzorteModal value);
TzorteModal DecodeModal(std::string_view code, bool& ok);
std::string EncodeRspSeg(TzorteRspSeg value);
TzorteRspSeg DecodeRspSeg(std::string_view code, bool& ok);
std::string EncodeTipoRodado(TzorteTipoRodado value);
TzorteTipoRodado DecodeTipoRodado(std::string_view code, bool& ok);
std::string EncodeTipoCarroceria(TzorteTipoCarroceria value);
TzorteTipoCarroceria DecodeTipoCarroceria(std::string_view code, bool& ok);
std::string EncodeProp(TzorteProp value);
TzorteProp DecodeProp(std::string_view code, bool& ok);
std::string EncodeModeloNF(TzorteModeloNF value);
TzorteModeloNF DecodeModeloNF(std::string_view code, bool& ok);
// Encoding only: the cargo unit is never decoded.
std::string EncodeUnidMed(TUnidMed value);
// Unlike TUnidMed, this set and the cargo units below have both directions and a flagless decoder.
std::string EncodeUnidTransp(TzorUnidTransp value);
TzorUnidTransp DecodeUnidTransp(std::string_view code, bool& ok);
std::string EncodeUnidCarga(TzorUnidCarga value);
TzorUnidCarga DecodeUnidCarga(std::string_view code, bool& ok);

// Service messages.
std::string EncodeIndicadorEmissor(TzorIndicadorEmissor value);
// This set converts both ways. The emitter indicator just above has only an encoder and no
// flagless decoder.
std::string EncodeIndicadorContinuacao(TzorIndicadorContinuacao value);
TzorIndicadorContinuacao DecodeIndicadorContinuacao(std::string_view code, bool& ok);
std::string EncodeIndOperacao(TzorIndOperacao value);
TzorIndOperacao DecodeIndOperacao(std::string_view code, bool& ok);
// The event author kind (tpAutor): six kinds numbered 0 to 5, coded "1", "2",
// "3", "5", "6" and "9".
std::string EncodeTpAutor(int kind);
// Kinds pair with codes in the listed order. For example, kind 3 encodes to "5" and kind 5 to "9",
// and "4" is not a code. These int kinds, like the two situations below, have no flagless decoder.
int DecodeTpAutor(std::string_view code, bool& ok);
// The conference situation (cSitConf): five situations numbered 0 to 4, coded
// "0" to "4".
int DecodeCSitConf(std::string_view code, bool& ok);
// The NF-e situation (cSitNFe): four situations numbered 0 to 3, coded "1" to
// "4".
int DecodeCSitNFe(std::string_view code, bool& ok);

// ---------------------------------------------------------------------------
// Decoding for callers that do not test the flag (the XML readers).

VX_DECODE_WITHOUT_FLAG(IndicadorPagamento, TzorIndicadorPagamento)
VX_DECODE_WITHOUT_FLAG(TipoImpressao, TzorTipoImpressao)
VX_DECODE_WITHOUT_FLAG(TipoEmissao, TzorTipoEmissao)
VX_DECODE_WITHOUT_FLAG(TipoAmbiente, TzorTipoAmbiente)
VX_DECODE_WITHOUT_FLAG(ProcessoEmissao, TzorProcessoEmissao)
VX_DECODE_WITHOUT_FLAG(DestinoOperacao, TzorDestinoOperacao)
VX_DECODE_WITHOUT_FLAG(ConsumidorFinal, TzorConsumidorFinal)
VX_DECODE_WITHOUT_FLAG(PresencaComprador, TzorPresencaComprador)
VX_DECODE_WITHOUT_FLAG(IndIEDest, TzorindIEDest)
VX_DECODE_WITHOUT_FLAG(ECFModRef, TzorECFModRef)
VX_DECODE_WITHOUT_FLAG(CRT, TzorCRT)
VX_DECODE_WITHOUT_FLAG(IndicadorTotal, TzorIndicadorTotal)
VX_DECODE_WITHOUT_FLAG(TipoViaTransp, TzorTipoViaTransp)
VX_DECODE_WITHOUT_FLAG(TipoIntermedio, TzorTipoIntermedio)
VX_DECODE_WITHOUT_FLAG(OrigemMercadoria, TzorOrigemMercadoria)
VX_DECODE_WITHOUT_FLAG(CSOSNIcms, TzorCSOSNIcms)
VX_DECODE_WITHOUT_FLAG(CSTIcms, TzorCSTIcms)
VX_DECODE_WITHOUT_FLAG(DeterminacaoBaseIcms, TzorDeterminacaoBaseIcms)
VX_DECODE_WITHOUT_FLAG(DeterminacaoBaseIcmsST, TzorDeterminacaoBaseIcmsST)
VX_DECODE_WITHOUT_FLAG(MotivoDesoneracaoICMS, TzorMotivoDesoneracaoICMS)
VX_DECODE_WITHOUT_FLAG(CstIpi, TzorCstIpi)
VX_DECODE_WITHOUT_FLAG(CstPis, TzorCstPis)
VX_DECODE_WITHOUT_FLAG(CstCofins, TzorCstCofins)
VX_DECODE_WITHOUT_FLAG(ISSQNcSitTrib, TzorISSQNcSitTrib)
VX_DECODE_WITHOUT_FLAG(IndISS, TzorindISS)
VX_DECODE_WITHOUT_FLAG(IndIncentivo, TzorindIncentivo)
VX_DECODE_WITHOUT_FLAG(RegTribISSQN, TzorRegTribISSQN)
VX_DECODE_WITHOUT_FLAG(ModalidadeFrete, TzorModalidadeFrete)
VX_DECODE_WITHOUT_FLAG(IndicadorProcesso, TzorIndicadorProcesso)
VX_DECODE_WITHOUT_FLAG(FormaPagamento, TzorFormaPagamento)
VX_DECODE_WITHOUT_FLAG(BandeiraCartao, TzorBandeiraCartao)
VX_DECODE_WITHOUT_FLAG(Modal, TzorteModal)
VX_DECODE_WITHOUT_FLAG(RspSeg, TzorteRspSeg)
VX_DECODE_WITHOUT_FLAG(TipoRodado, TzorteTipoRodado)
VX_DECODE_WITHOUT_FLAG(TipoCarroceria, TzorteTipoCarroceria)
VX_DECODE_WITHOUT_FLAG(Prop, TzorteProp)
VX_DECODE_WITHOUT_FLAG(ModeloNF, TzorteModeloNF)
VX_DECODE_WITHOUT_FLAG(UnidTransp, TzorUnidTransp)
VX_DECODE_WITHOUT_FLAG(UnidCarga, TzorUnidCarga)

}  // namespace framework
