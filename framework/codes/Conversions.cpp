/*
 * Maps each enumerated field of the fiscal XML layouts to its code text and back. Every kind is a
 * constant table of {value, text} rows inside the anonymous namespace. VX_CODE_PAIR turns a table
 * into an exported Encode and Decode pair; the ICMS kinds pair a writing table with a reading
 * table, and a few kinds get only one direction. All lookups go through CodeTable.h, so duplicates
 * resolve to the later row and an unknown code falls back to the first row with the flag false.
 * The static_asserts tie row order to the enumerations at compile time.
 */
#include "framework/codes/Conversions.h"

#include <iterator>

namespace framework {
namespace {

// Unless a comment says otherwise, the rows of a table follow the
// enumeration's declaration order (checked below), so an unknown code decodes
// to the value numbered 0.

// ---------------------------------------------------------------------------
// Identification, parties and emission

// indPag
VX_CODE_ROWS(kIndicadorPagamento, TzorIndicadorPagamento,
    {ipVista, "0"},
    {ipPrazo, "1"},
    {ipOutras, "2"});

// tpImp: "4" stands in two rows, so it decodes to tiNFCeA4, and both tiNFCe
// and tiNFCeA4 encode to "4".
VX_CODE_ROWS(kTipoImpressao, TzorTipoImpressao,
    {tiSemGeracao, "0"},
    {tiRetrato, "1"},
    {tiPaisagem, "2"},
    {tiSimplificado, "3"},
    {tiNFCe, "4"},
    {tiMsgEletronica, "5"},
    {tiNFCeA4, "4"});

// tpEmis
VX_CODE_ROWS(kTipoEmissao, TzorTipoEmissao,
    {teNormal, "1"},
    {teContingencia, "2"},
    {teSCAN, "3"},
    {teDPEC, "4"},
    {teFSDA, "5"},
    {teSVCAN, "6"},
    {teSVCRS, "7"},
    {teSVCSP, "8"},
    {teOffLine, "9"});

// tpAmb
VX_CODE_ROWS(kTipoAmbiente, TzorTipoAmbiente,
    {taProducao, "1"},
    {taHomologacao, "2"});

// procEmi
VX_CODE_ROWS(kProcessoEmissao, TzorProcessoEmissao,
    {peAplicativoContribuinte, "0"},
    {peAvulsaFisco, "1"},
    {peAvulsaContribuinte, "2"},
    {peContribuinteAplicativoFisco, "3"});

// idDest
VX_CODE_ROWS(kDestinoOperacao, TzorDestinoOperacao,
    {doInterna, "1"},
    {doInterestadual, "2"},
    {doExterior, "3"});

// indFinal
VX_CODE_ROWS(kConsumidorFinal, TzorConsumidorFinal,
    {cfNao, "0"},
    {cfConsumidorFinal, "1"});

// indPres
VX_CODE_ROWS(kPresencaComprador, TzorPresencaComprador,
    {pcNao, "0"},
    {pcPresencial, "1"},
    {pcInternet, "2"},
    {pcTeleatendimento, "3"},
    {pcEntregaDomicilio, "4"},
    {pcOutros, "9"});

// indIEDest (NF-e recipient), indIEToma (CT-e service taker)
VX_CODE_ROWS(kIndIEDest, TzorindIEDest,
    {inContribuinte, "1"},
    {inIsento, "2"},
    {inNaoContribuinte, "9"});

// mod of a referenced fiscal-printer coupon; the empty text is a valid code.
VX_CODE_ROWS(kECFModRef, TzorECFModRef,
    {ECFModRefVazio, ""},
    {ECFModRef2B, "2B"},
    {ECFModRef2C, "2C"},
    {ECFModRef2D, "2D"});

// CRT: the first row is crtRegimeNormal under the empty text, so the empty
// text and any unknown code read as the regular regime.
VX_CODE_ROWS(kCRT, TzorCRT,
    {crtRegimeNormal, ""},
    {crtSimplesNacional, "1"},
    {crtSimplesExcessoReceita, "2"},
    {crtRegimeNormal, "3"},
    {crtSimplesNacionalMEI, "4"});

// ---------------------------------------------------------------------------
// Products and items

// indTot: the first row is itNaoSomaTotalNFe.
VX_CODE_ROWS(kIndicadorTotal, TzorIndicadorTotal,
    {itNaoSomaTotalNFe, "0"},
    {itSomaTotalNFe, "1"});

// tpViaTransp
VX_CODE_ROWS(kTipoViaTransp, TzorTipoViaTransp,
    {tvMaritima, "1"},
    {tvFluvial, "2"},
    {tvLacustre, "3"},
    {tvAerea, "4"},
    {tvPostal, "5"},
    {tvFerroviaria, "6"},
    {tvRodoviaria, "7"},
    {tvConduto, "8"},
    {tvMeiosProprios, "9"},
    {tvEntradaSaidaFicta, "10"},
    {tvCourier, "11"},
    {tvHandcarry, "12"});

// tpIntermedio
VX_CODE_ROWS(kTipoIntermedio, TzorTipoIntermedio,
    {tiContaPropria, "1"},
    {tiContaOrdem, "2"},
    {tiEncomenda, "3"});

// ---------------------------------------------------------------------------
// Taxes

// orig
VX_CODE_ROWS(kOrigemMercadoria, TzorOrigemMercadoria,
    {oeNacional, "0"},
    {oeEstrangeiraImportacaoDireta, "1"},
    {oeEstrangeiraAdquiridaBrasil, "2"},
    {oeNacionalConteudoImportacaoSuperior40, "3"},
    {oeNacionalProcessosBasicos, "4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {oeNacionalConteudoImportacaoSuperior70, "8"});

// CSOSN, as written: csosnVazio is written "0".
VX_CODE_ROWS(kCSOSNIcmsEncode, TzorCSOSNIcms,
    {csosnVazio, "0"},
    {csosn101, "101"},
    {csosn102, "102"},
    {csosn103, "103"},
    {csosn201, "201"},
    {csosn202, "202"},
    {csosn203, "203"},
    {csosn300, "300"},
    {csosn400, "400"},
    {csosn500, "500"},
    {csosn900, "900"});

// CSOSN, as read: the empty text (not "0") reads as csosnVazio.
VX_CODE_ROWS(kCSOSNIcmsDecode, TzorCSOSNIcms,
    {csosnVazio, ""},
    {csosn101, "101"},
    {csosn102, "102"},
    {csosn103, "103"},
    {csosn201, "201"},
    {csosn202, "202"},
    {csosn203, "203"},
    {csosn300, "300"},
    {csosn400, "400"},
    {csosn500, "500"},
    {csosn900, "900"});

// CST of the ICMS groups, as written. No row for cst45 and cstVazio.
VX_CODE_ROWS(kCSTIcmsEncode, TzorCSTIcms,
    {cst00, "00"},
    {cst10, "10"},
    {cst20, "20"},
    {cst30, "30"},
    {cst40, "40"},
    {cst41, "41"},
    {cst50, "50"},
    {cst51, "51"},
    {cst60, "60"},
    {cst70, "70"},
    {cst80, "80"},
    {cst81, "81"},
    {cst90, "90"},
    {cstPart10, "10"},
    {cstPart90, "90"},
    {cstRep41, "41"},
    {cstICMSOutraUF, "90"},
    {cstICMSSN, "SN"});

// CST of the ICMS groups, as read. The readers set the partition, the
// ST-retention and the group-derived values themselves.
VX_CODE_ROWS(kCSTIcmsDecode, TzorCSTIcms,
    {cst00, "00"},
    {cst10, "10"},
    {cst20, "20"},
    {cst30, "30"},
    {cst40, "40"},
    {cst41, "41"},
    {cst50, "50"},
    {cst51, "51"},
    {cst60, "60"},
    {cst70, "70"},
    {cst80, "80"},
    {cst81, "81"},
    {cst90, "90"},
    {cstICMSOutraUF, "91"},
    {cstICMSSN, "92"});

// modBC
VX_CODE_ROWS(kDeterminacaoBaseIcms, TzorDeterminacaoBaseIcms,
    {dbiMargemValorAgregado, "0"},
    {dbiPauta, "1"},
    {dbiPrecoTabelado, "2"},
    {dbiValorOperacao, "3"});

// modBCST
VX_CODE_ROWS(kDeterminacaoBaseIcmsST, TzorDeterminacaoBaseIcmsST,
    {dbisPrecoTabelado, "0"},
    {dbisListaNegativa, "1"},
    {dbisListaPositiva, "2"},
    {dbisListaNeutra, "3"},
    {dbisMargemValorAgregado, "4"},
    {dbisPauta, "5"});

// motDesICMS: the last value jumps to "16"; "13" to "15" are not codes.
VX_CODE_ROWS(kMotivoDesoneracaoICMS, TzorMotivoDesoneracaoICMS,
    {mdiTaxi, "1"},
    {mdiDeficienteFisico, "2"},
    {mdiProdutorAgropecuario, "3"},
    {mdiFrotistaLocadora, "4"},
    {mdiDiplomaticoConsular, "5"},
    {mdiAmazoniaLivreComercio, "6"},
    {mdiSuframa, "7"},
    {mdiVendaOrgaosPublicos, "8"},
    {mdiOutros, "9"},
    {mdiDeficienteCondutor, "10"},
    {mdiDeficienteNaoCondutor, "11"},
    {mdiOrgaoFomento, "12"},
    {mdiOlimpiadaRio2016, "16"});

// CST of the IPI groups (declaration order is not code order).
VX_CODE_ROWS(kCstIpi, TzorCstIpi,
    {ipi00, "00"},
    {ipi49, "49"},
    {ipi50, "50"},
    {ipi99, "99"},
    {ipi01, "01"},
    {ipi02, "02"},
    {ipi03, "03"},
    {ipi04, "04"},
    {ipi05, "05"},
    {ipi51, "51"},
    {ipi52, "52"},
    {ipi53, "53"},
    {ipi54, "54"},
    {ipi55, "55"});

// CST of the PIS groups
VX_CODE_ROWS(kCstPis, TzorCstPis,
    {pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"},
    {pis06, "06"}, {pis07, "07"}, {pis08, "08"}, {pis09, "09"},
    {pis49, "49"}, {pis50, "50"}, {pis51, "51"}, {pis52, "52"}, {pis53, "53"},
    {pis54, "54"}, {pis55, "55"}, {pis56, "56"},
    {pis60, "60"}, {pis61, "61"}, {pis62, "62"}, {pis63, "63"}, {pis64, "64"},
    {pis65, "65"}, {pis66, "66"}, {pis67, "67"},
    {pis70, "70"}, {pis71, "71"}, {pis72, "72"}, {pis73, "73"}, {pis74, "74"},
    {pis75, "75"},
    {pis98, "98"}, {pis99, "99"});

// CST of the COFINS groups
VX_CODE_ROWS(kCstCofins, TzorCstCofins,
    {cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"},
    {cof06, "06"}, {cof07, "07"}, {cof08, "08"}, {cof09, "09"},
    {cof49, "49"}, {cof50, "50"}, {cof51, "51"}, {cof52, "52"}, {cof53, "53"},
    {cof54, "54"}, {cof55, "55"}, {cof56, "56"},
    {cof60, "60"}, {cof61, "61"}, {cof62, "62"}, {cof63, "63"}, {cof64, "64"},
    {cof65, "65"}, {cof66, "66"}, {cof67, "67"},
    {cof70, "70"}, {cof71, "71"}, {cof72, "72"}, {cof73, "73"}, {cof74, "74"},
    {cof75, "75"},
    {cof98, "98"}, {cof99, "99"});

// cSitTrib of the ISSQN group; the empty text is a valid code.
VX_CODE_ROWS(kISSQNcSitTrib, TzorISSQNcSitTrib,
    {ISSQNcSitTribVazio, ""},
    {ISSQNcSitTribNORMAL, "N"},
    {ISSQNcSitTribRETIDA, "R"},
    {ISSQNcSitTribSUBSTITUTA, "S"},
    {ISSQNcSitTribISENTA, "I"});

// indISS
VX_CODE_ROWS(kIndISS, TzorindISS,
    {iiExigivel, "1"},
    {iiNaoIncidencia, "2"},
    {iiIsencao, "3"},
    {iiExportacao, "4"},
    {iiImunidade, "5"},
    {iiExigSuspDecisaoJudicial, "6"},
    {iiExigSuspProcessoAdm, "7"});

// indIncentivo
VX_CODE_ROWS(kIndIncentivo, TzorindIncentivo,
    {iiSim, "1"},
    {iiNao, "2"});

// cRegTrib of the ISSQN totals: the first row is RTISSNenhum.
VX_CODE_ROWS(kRegTribISSQN, TzorRegTribISSQN,
    {RTISSNenhum, "0"},
    {RTISSMicroempresaMunicipal, "1"},
    {RTISSEstimativa, "2"},
    {RTISSSociedadeProfissionais, "3"},
    {RTISSCooperativa, "4"},
    {RTISSMEI, "5"},
    {RTISSMEEPP, "6"});

// ---------------------------------------------------------------------------
// Transport, billing and payment

// modFrete
VX_CODE_ROWS(kModalidadeFrete, TzorModalidadeFrete,
    {mfContaEmitente, "0"},
    {mfContaDestinatario, "1"},
    {mfContaTerceiros, "2"},
    {mfSemFrete, "9"});

// indProc
VX_CODE_ROWS(kIndicadorProcesso, TzorIndicadorProcesso,
    {ipSEFAZ, "0"},
    {ipJusticaFederal, "1"},
    {ipJusticaEstadual, "2"},
    {ipSecexRFB, "3"},
    {ipOutros, "9"});

// tPag
VX_CODE_ROWS(kFormaPagamento, TzorFormaPagamento,
    {fpDinheiro, "01"},
    {fpCheque, "02"},
    {fpCartaoCredito, "03"},
    {fpCartaoDebito, "04"},
    {fpCreditoLoja, "05"},
    {fpValeAlimentacao, "10"},
    {fpValeRefeicao, "11"},
    {fpValePresente, "12"},
    {fpValeCombustivel, "13"},
    {fpDuplicataMercantil, "14"},
    {fpBoletoBancario, "15"},
    {fpDepositoBancario, "16"},
    {fpPagamentoInstantaneo, "17"},
    {fpTransferenciaBancaria, "18"},
    {fpProgramaFidelidade, "19"},
    {fpPagamentoInstantaneoEstatico, "20"},
    {fpCreditoEmLoja, "21"},
    {fpPagamentoEletronicoNaoInformado, "22"},
    {fpSemPagamento, "90"},
    {fpOutro, "99"});

// tBand
VX_CODE_ROWS(kBandeiraCartao, TzorBandeiraCartao,
    {bcVisa, "01"},
    {bcMasterCard, "02"},
    {bcAmericanExpress, "03"},
    {bcSorocred, "04"},
    {bcOutros, "99"});

// ---------------------------------------------------------------------------
// Transport documents

// modal
VX_CODE_ROWS(kModal, TzorteModal,
    {mdRodoviario, "01"},
    {mdAereo, "02"},
    {mdAquaviario, "03"},
    {mdFerroviario, "04"},
    {mdDutoviario, "05"},
    {mdMultimodal, "06"});

// respSeg
VX_CODE_ROWS(kRspSeg, TzorteRspSeg,
    {rsRemetente, "0"},
    {rsExpedidor, "1"},
    {rsRecebedor, "2"},
    {rsDestinatario, "3"},
    {rsEmitenteCTe, "4"},
    {rsTomadorServico, "5"});

// tpRod
VX_CODE_ROWS(kTipoRodado, TzorteTipoRodado,
    {trNaoAplicavel, "00"},
    {trTruck, "01"},
    {trToco, "02"},
    {trCavaloMecanico, "03"},
    {trVAN, "04"},
    {trUtilitario, "05"},
    {trOutros, "06"});

// tpCar
VX_CODE_ROWS(kTipoCarroceria, TzorteTipoCarroceria,
    {tcNaoAplicavel, "00"},
    {tcAberta, "01"},
    {tcFechada, "02"},
    {tcGraneleira, "03"},
    {tcPortaContainer, "04"},
    {tcSider, "05"});

// tpProp of a vehicle owner
VX_CODE_ROWS(kProp, TzorteProp,
    {tpTACAgregado, "0"},
    {tpTACIndependente, "1"},
    {tpOutros, "2"});

// mod of a paper invoice
VX_CODE_ROWS(kModeloNF, TzorteModeloNF,
    {moNF011AAvulsa, "01"},
    {moNFProdutor, "04"});

// cUnid of a cargo quantity
VX_CODE_ROWS(kUnidMed, TUnidMed,
    {uM3, "00"},
    {uKG, "01"},
    {uTON, "02"},
    {uUNIDADE, "03"},
    {uLITROS, "04"},
    {uMMBTU, "05"});

// tpUnidTransp
VX_CODE_ROWS(kUnidTransp, TzorUnidTransp,
    {utRodoTracao, "1"},
    {utRodoReboque, "2"},
    {utNavio, "3"},
    {utBalsa, "4"},
    {utAeronave, "5"},
    {utVagao, "6"},
    {utOutros, "7"});

// tpUnidCarga
VX_CODE_ROWS(kUnidCarga, TzorUnidCarga,
    {ucContainer, "1"},
    {ucULD, "2"},
    {ucPallet, "3"},
    {ucOutros, "4"});

// ---------------------------------------------------------------------------
// Service messages

// indEmi
VX_CODE_ROWS(kIndicadorEmissor, TzorIndicadorEmissor,
    {ieTodos, "0"},
    {ieRaizCNPJDiferente, "1"});

// indCont
VX_CODE_ROWS(kIndicadorContinuacao, TzorIndicadorContinuacao,
    {icNaoPossuiMaisDocumentos, "0"},
    {icPossuiMaisDocumentos, "1"});

// indOp
VX_CODE_ROWS(kIndOperacao, TzorIndOperacao,
    {ioConsultaCSC, "1"},
    {ioNovoCSC, "2"},
    {ioRevogaCSC, "3"});

// tpAutor, cSitConf and cSitNFe have no named values: the values are the
// kinds' numbers.
constexpr CodeRow<int> kTpAutor[] = {{0, "1"}, {1, "2"}, {2, "3"}, {3, "5"}, {4, "6"}, {5, "9"}};
// As with kTpAutor, the values are row positions: "0" gives 0 with ok true and an unknown text
// such as "5" gives 0 with ok false, so only the flag tells them apart.
constexpr CodeRow<int> kCSitConf[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}};
// Codes start at "1": "1" decodes to 0 and "4" to 3, while "0" or "5" decode to 0 with ok false.
constexpr CodeRow<int> kCSitNFe[] = {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}};

// The tables whose rows follow the declaration order.
static_assert(RowsFollowDeclarationOrder(kIndicadorPagamento));
// The check looks at values only, so the repeated "4" passes; it does require tiNFCeA4 to be
// numbered 6, and moving a value in the enumeration stops the build here.
static_assert(RowsFollowDeclarationOrder(kTipoImpressao));
// teNormal sits in row 0 under "1", so "0" or any unknown tpEmis decodes to teNormal with ok
// false.
static_assert(RowsFollowDeclarationOrder(kTipoEmissao));
// An unknown tpAmb such as "3" decodes to taProducao with ok false; a caller that drops the flag
// reads it as production.
static_assert(RowsFollowDeclarationOrder(kTipoAmbiente));
// peAplicativoContribuinte comes back both for "0" (ok true) and for any unknown code (ok false).
static_assert(RowsFollowDeclarationOrder(kProcessoEmissao));
// An unknown idDest decodes to doInterna; "0" is not a code.
static_assert(RowsFollowDeclarationOrder(kDestinoOperacao));
// Only "0" and "1" are codes; "2" decodes to cfNao with ok false.
static_assert(RowsFollowDeclarationOrder(kConsumidorFinal));
// pcOutros is numbered 5 but coded "9", so "5" to "8" are unknown and decode to pcNao.
static_assert(RowsFollowDeclarationOrder(kPresencaComprador));
// inNaoContribuinte is numbered 2 under "9"; "3" decodes to inContribuinte with ok false.
static_assert(RowsFollowDeclarationOrder(kIndIEDest));
// The empty text is row 0, so it decodes to ECFModRefVazio with ok true, while an unknown code
// gives the same value with ok false. "2b" still decodes to ECFModRef2B: the letter sends it past
// the word comparison to the case-insensitive one.
static_assert(RowsFollowDeclarationOrder(kECFModRef));
// Codes are whole texts: "10" is tvEntradaSaidaFicta, but "010" or "01" is unknown and decodes to
// tvMaritima with ok false.
static_assert(RowsFollowDeclarationOrder(kTipoViaTransp));
// An unknown tpIntermedio decodes to tiContaPropria, the value of "1".
static_assert(RowsFollowDeclarationOrder(kTipoIntermedio));
// "9" is not a code and decodes to oeNacional with ok false.
static_assert(RowsFollowDeclarationOrder(kOrigemMercadoria));
// csosnVazio, numbered 0, is written "0"; the other values are written as their three-digit codes.
static_assert(RowsFollowDeclarationOrder(kCSOSNIcmsEncode));
// This table holds "" instead of "0", so decoding "0" gives csosnVazio with ok false: the text
// EncodeCSOSNIcms writes for csosnVazio reads back with the flag false.
static_assert(RowsFollowDeclarationOrder(kCSOSNIcmsDecode));
// An unknown modBC decodes to dbiMargemValorAgregado, the value of "0".
static_assert(RowsFollowDeclarationOrder(kDeterminacaoBaseIcms));
// An unknown modBCST decodes to dbisPrecoTabelado, the value of "0".
static_assert(RowsFollowDeclarationOrder(kDeterminacaoBaseIcmsST));
// mdiTaxi is numbered 0 under "1" and mdiOlimpiadaRio2016 is numbered 12 under "16"; "0" and "13"
// decode to mdiTaxi with ok false.
static_assert(RowsFollowDeclarationOrder(kMotivoDesoneracaoICMS));
// Passing means the enumeration is declared ipi00, ipi49, ipi50, ipi99, ipi01 and so on; a new CST
// row goes in at its value's declared position, not in code order.
static_assert(RowsFollowDeclarationOrder(kCstIpi));
// There are 33 rows with pis01 numbered 0; "00" or the one-digit "1" decodes to pis01 with ok
// false, since nothing is read as a number.
static_assert(RowsFollowDeclarationOrder(kCstPis));
// Laid out like the PIS table: cof01 is numbered 0 and any unknown code decodes to it.
static_assert(RowsFollowDeclarationOrder(kCstCofins));
// "" is a valid code here. "n" decodes to ISSQNcSitTribNORMAL through the case-insensitive
// comparison, and "X" decodes to ISSQNcSitTribVazio with ok false.
static_assert(RowsFollowDeclarationOrder(kISSQNcSitTrib));
// An unknown indISS such as "8" decodes to iiExigivel, the value of "1".
static_assert(RowsFollowDeclarationOrder(kIndISS));
// An unknown indIncentivo decodes to iiSim with ok false; a caller that drops the flag reads it as
// "1".
static_assert(RowsFollowDeclarationOrder(kIndIncentivo));
// mfSemFrete is numbered 3 but coded "9"; "3" to "8" decode to mfContaEmitente with ok false.
static_assert(RowsFollowDeclarationOrder(kModalidadeFrete));
// ipOutros is numbered 4 under "9", so "4" is unknown.
static_assert(RowsFollowDeclarationOrder(kIndicadorProcesso));
// There are twenty rows. "06" to "09", "23" to "89" and "91" to "98" are not codes and decode to
// fpDinheiro with ok false, as does the one-digit "1".
static_assert(RowsFollowDeclarationOrder(kFormaPagamento));
// bcOutros is numbered 4 under "99"; "05" decodes to bcVisa with ok false.
static_assert(RowsFollowDeclarationOrder(kBandeiraCartao));
// Codes have two digits only: "1" is unknown and decodes to mdRodoviario.
static_assert(RowsFollowDeclarationOrder(kModal));
// An unknown respSeg such as "6" decodes to rsRemetente, the value of "0".
static_assert(RowsFollowDeclarationOrder(kRspSeg));
// trNaoAplicavel is both the code "00" and the fallback for an unknown tpRod.
static_assert(RowsFollowDeclarationOrder(kTipoRodado));
// tcNaoAplicavel is both "00" and the fallback for an unknown tpCar.
static_assert(RowsFollowDeclarationOrder(kTipoCarroceria));
// An unknown tpProp decodes to tpTACAgregado, the value of "0".
static_assert(RowsFollowDeclarationOrder(kProp));
// moNFProdutor is numbered 1 under "04"; "02" and "03" decode to moNF011AAvulsa with ok false.
static_assert(RowsFollowDeclarationOrder(kModeloNF));
// kUnidMed is only encoded, but the check still fixes uM3 as value 0, written "00".
static_assert(RowsFollowDeclarationOrder(kUnidMed));
// utOutros is numbered 6 under "7"; codes start at "1".
static_assert(RowsFollowDeclarationOrder(kUnidTransp));
// ucOutros is numbered 3 under "4".
static_assert(RowsFollowDeclarationOrder(kUnidCarga));
// This table is only encoded; a value that no row holds writes the empty text.
static_assert(RowsFollowDeclarationOrder(kIndicadorEmissor));
// An unknown indCont decodes to icNaoPossuiMaisDocumentos, the value of "0".
static_assert(RowsFollowDeclarationOrder(kIndicadorContinuacao));
// ioConsultaCSC is numbered 0 under "1", and an unknown indOp decodes to it.
static_assert(RowsFollowDeclarationOrder(kIndOperacao));
// The encode table has three more rows (cstPart10, cstPart90, cstRep41) and writes cstICMSOutraUF
// as "90" and cstICMSSN as "SN", while the decode table reads them from "91" and "92". Fixing both
// sizes makes a row added to one table fail the build until the other is looked at. Neither table
// is order-checked, and an unknown CST decodes to cst00, the first row.
static_assert(std::size(kCSTIcmsEncode) == 18 && std::size(kCSTIcmsDecode) == 15);

}  // namespace

// Each line defines EncodeX and DecodeX over its table outside the anonymous namespace, and
// DecodeX always sets ok. Tables not checked above decode an unknown code to their first row. For
// kCRT that is crtRegimeNormal; because the later row wins, crtRegimeNormal encodes to "3", while
// both "" and "3" decode to it with ok true.
VX_CODE_PAIR(IndicadorPagamento, TzorIndicadorPagamento, kIndicadorPagamento)
VX_CODE_PAIR(TipoImpressao, TzorTipoImpressao, kTipoImpressao)
VX_CODE_PAIR(TipoEmissao, TzorTipoEmissao, kTipoEmissao)
VX_CODE_PAIR(TipoAmbiente, TzorTipoAmbiente, kTipoAmbiente)
VX_CODE_PAIR(ProcessoEmissao, TzorProcessoEmissao, kProcessoEmissao)
VX_CODE_PAIR(DestinoOperacao, TzorDestinoOperacao, kDestinoOperacao)
VX_CODE_PAIR(ConsumidorFinal, TzorConsumidorFinal, kConsumidorFinal)
VX_CODE_PAIR(PresencaComprador, TzorPresencaComprador, kPresencaComprador)
VX_CODE_PAIR(IndIEDest, TzorindIEDest, kIndIEDest)
VX_CODE_PAIR(ECFModRef, TzorECFModRef, kECFModRef)
VX_CODE_PAIR(CRT, TzorCRT, kCRT)
VX_CODE_PAIR(IndicadorTotal, TzorIndicadorTotal, kIndicadorTotal)
VX_CODE_PAIR(TipoViaTransp, TzorTipoViaTransp, kTipoViaTransp)
VX_CODE_PAIR(TipoIntermedio, TzorTipoIntermedio, kTipoIntermedio)
VX_CODE_PAIR(OrigemMercadoria, TzorOrigemMercadoria, kOrigemMercadoria)
VX_CODE_PAIR(DeterminacaoBaseIcms, TzorDeterminacaoBaseIcms, kDeterminacaoBaseIcms)
VX_CODE_PAIR(DeterminacaoBaseIcmsST, TzorDeterminacaoBaseIcmsST, kDeterminacaoBaseIcmsST)
VX_CODE_PAIR(MotivoDesoneracaoICMS, TzorMotivoDesoneracaoICMS, kMotivoDesoneracaoICMS)
VX_CODE_PAIR(CstIpi, TzorCstIpi, kCstIpi)
VX_CODE_PAIR(CstPis, TzorCstPis, kCstPis)
VX_CODE_PAIR(CstCofins, TzorCstCofins, kCstCofins)
VX_CODE_PAIR(ISSQNcSitTrib, TzorISSQNcSitTrib, kISSQNcSitTrib)
VX_CODE_PAIR(IndISS, TzorindISS, kIndISS)
VX_CODE_PAIR(IndIncentivo, TzorindIncentivo, kIndIncentivo)
VX_CODE_PAIR(RegTribISSQN, TzorRegTribISSQN, kRegTribISSQN)
VX_CODE_PAIR(ModalidadeFrete, TzorModalidadeFrete, kModalidadeFrete)
VX_CODE_PAIR(IndicadorProcesso, TzorIndicadorProcesso, kIndicadorProcesso)
VX_CODE_PAIR(FormaPagamento, TzorFormaPagamento, kFormaPagamento)
VX_CODE_PAIR(BandeiraCartao, TzorBandeiraCartao, kBandeiraCartao)
VX_CODE_PAIR(Modal, TzorteModal, kModal)
VX_CODE_PAIR(RspSeg, TzorteRspSeg, kRspSeg)
VX_CODE_PAIR(TipoRodado, TzorteTipoRodado, kTipoRodado)
VX_CODE_PAIR(TipoCarroceria, TzorteTipoCarroceria, kTipoCarroceria)
VX_CODE_PAIR(Prop, TzorteProp, kProp)
VX_CODE_PAIR(ModeloNF, TzorteModeloNF, kModeloNF)
VX_CODE_PAIR(UnidTransp, TzorUnidTransp, kUnidTransp)
VX_CODE_PAIR(UnidCarga, TzorUnidCarga, kUnidCarga)
VX_CODE_PAIR(IndicadorContinuacao, TzorIndicadorContinuacao, kIndicadorContinuacao)
VX_CODE_PAIR(IndOperacao, TzorIndOperacao, kIndOperacao)
VX_CODE_PAIR(TpAutor, int, kTpAutor)

// The two ICMS code kinds encode and decode through different tables.
std::string EncodeCSOSNIcms(TzorCSOSNIcms value) { return LookupTextByValue(value, kCSOSNIcmsEncode); }
// Written by hand because encoding and decoding use different tables, which VX_CODE_PAIR cannot
// express.
TzorCSOSNIcms DecodeCSOSNIcms(std::string_view code, bool& ok) {
    return LookupValueByText(code, kCSOSNIcmsDecode, ok);
}
// cst45 and cstVazio have no row and encode to ""; cstPart10, cstPart90 and cstRep41 share the
// texts of cst10, cst90 and cst41.
std::string EncodeCSTIcms(TzorCSTIcms value) { return LookupTextByValue(value, kCSTIcmsEncode); }
// Decoding "10" gives cst10, never cstPart10, and "91" gives cstICMSOutraUF; a text only the
// encoder writes, such as "SN", decodes to cst00 with ok false.
TzorCSTIcms DecodeCSTIcms(std::string_view code, bool& ok) {
    return LookupValueByText(code, kCSTIcmsDecode, ok);
}

// One-way conversions.
std::string EncodeUnidMed(TUnidMed value) { return LookupTextByValue(value, kUnidMed); }
// No decoder exists for indEmi; a value without a row encodes to the empty text.
std::string EncodeIndicadorEmissor(TzorIndicadorEmissor value) {
    return LookupTextByValue(value, kIndicadorEmissor);
}
// A code of eight bytes or more, such as "00000000", skips the word comparison and matches no row,
// giving 0 with ok false.
int DecodeCSitConf(std::string_view code, bool& ok) { return LookupValueByText(code, kCSitConf, ok); }
// Nothing is trimmed, so " 1" is unknown and decodes to 0 with ok false.
int DecodeCSitNFe(std::string_view code, bool& ok) { return LookupValueByText(code, kCSitNFe, ok); }

}  // namespace framework
