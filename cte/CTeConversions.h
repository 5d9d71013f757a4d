#pragma once
// Enumerations that only the CT-e and CT-e OS documents use, their XML codes,
// the words the DACTE header prints, the layout version rules, the model
// codes and names, and the service and schema names of the tax services.
// Same shapes and rules as framework/codes/Conversions.h (the lookup rule is in
// framework/codes/CodeTable.h): EncodeXxx(value) gives the XML code ("" for a value
// without one), DecodeXxx(code, ok) the value (the table's first value with
// ok == false for an unknown code), DecodeXxx(code) the same without the
// flag. Nothing raises.
#include <string>
#include <string_view>

#include "framework/codes/CodeTable.h"
#include "framework/codes/Conversions.h"

namespace cte {

// forPag of the identification (layouts before 3.00).
enum class TzorteFormaPagamento { fpPago, fpAPagar, fpOutros };
// tpCTe
enum class TzorteTipoCTe { tcNormal, tcComplemento, tcAnulacao, tcSubstituto };
// tpServ; no value has the code "5". "9" is the valuables' transport guide
// (GTV), which files of the 3.00 and 4.00 layouts carry.
enum class TzorteTipoServico {
    tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas,
    tsTranspValores, tsExcessoBagagem, tsGTV
};
// retira
enum class TzorteRetira { rtSim, rtNao };
// toma of the service-taker groups.
enum class TzorteTomador { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
// lota of the road modal.
enum class TzorteLotacao { ltNao, ltSim };
// direc of the waterway modal: "N", "L", "S", "O" in either case.
enum class TzorteDirecao { drNorte, drLeste, drSul, drOeste };
// tpNav
enum class TzorteTipoNavegacao { tnInterior, tnCabotagem };
// tpTraf of the rail modal.
enum class TzorteTipoTrafego { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
// tpPer of the delivery-date groups; "N" is tdNaoInformado.
enum class TzorteTipoDataPeriodo { tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado };
// tpHor of the delivery-time groups; "N" is thNaoInformado.
enum class TzorteTipoHorarioIntervalo {
    thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado
};
// tpDoc of other originating documents: "00", "10", "99".
enum class TzorteTipoDocumento { tdDeclaracao, tdDutoviario, tdOutros };
// tpDoc of previous paper documents: "00" to "12", and "99".
enum class TzorteTipoDocumentoAnterior {
    daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA, daTIF,
    daOutros
};
// tpProp of a road vehicle: "P", "T".
enum class TzorteTipoPropriedade { tpProprio, tpTerceiro };
// respFat and ferrEmi of the mutual-traffic group: "1", "2".
enum class TzorteTrafegoMutuo { tmOrigem, tmDestino };
// indNegociavel of the multimodal group.
enum class TzorindNegociavel { inNaoNegociavel, inNegociavel };
// tpVeic of a road vehicle.
enum class TzorteTipoVeiculo { tvTracao, tvReboque };
// indGlobalizado, indAlteraToma: tiSim "1" comes first, so an unknown code
// gives tiSim.
enum class TIndicador { tiSim, tiNao };
// The model: "57" CT-e, "67" CT-e OS.
enum class TModeloCTe { moCTe, moCTeOS };
// tpEspecie of the tax authority's event messages.
enum class TEspecie { teNumerario, teCheque, teMoeda, teOutros };
// The layout versions: 2.00, 3.00 and 4.00 (the layout of every CT-e issued
// today).
enum class TVersaoCTe { ve200, ve300, ve400 };
// The schemas of the CT-e messages.
enum class TSchemaCTe {
    schErro, schCTe, schCTeOS, schcancCTe, schInutCTe, schEventoCTe, schresCTe, schresEvento,
    schprocCTe, schprocEventoCTe, schconsReciCTe, schconsSitCTe, schconsStatServ, schconsCad,
    schcteModalAereo, schcteModalAquaviario, schcteModalDutoviario, schcteModalFerroviario,
    schcteModalRodoviario, schcteMultiModal, schevEPECCTe, schevCancCTe, schevRegMultimodal,
    schevCCeCTe, schdistDFeInt, schcteModalRodoviarioOS
};

std::string EncodeFormaPagamentoCTe(TzorteFormaPagamento value);
TzorteFormaPagamento DecodeFormaPagamentoCTe(std::string_view code, bool& ok);
std::string EncodeTipoCTe(TzorteTipoCTe value);
TzorteTipoCTe DecodeTipoCTe(std::string_view code, bool& ok);
std::string EncodeTipoServico(TzorteTipoServico value);
TzorteTipoServico DecodeTipoServico(std::string_view code, bool& ok);
std::string EncodeRetira(TzorteRetira value);
TzorteRetira DecodeRetira(std::string_view code, bool& ok);
std::string EncodeTomador(TzorteTomador value);
TzorteTomador DecodeTomador(std::string_view code, bool& ok);
std::string EncodeLotacao(TzorteLotacao value);
TzorteLotacao DecodeLotacao(std::string_view code, bool& ok);
std::string EncodeDirecao(TzorteDirecao value);
TzorteDirecao DecodeDirecao(std::string_view code, bool& ok);
std::string EncodeTipoNavegacao(TzorteTipoNavegacao value);
TzorteTipoNavegacao DecodeTipoNavegacao(std::string_view code, bool& ok);
std::string EncodeTipoTrafego(TzorteTipoTrafego value);
TzorteTipoTrafego DecodeTipoTrafego(std::string_view code, bool& ok);
std::string EncodeTipoDataPeriodo(TzorteTipoDataPeriodo value);
TzorteTipoDataPeriodo DecodeTipoDataPeriodo(std::string_view code, bool& ok);
std::string EncodeTipoHorarioIntervalo(TzorteTipoHorarioIntervalo value);
TzorteTipoHorarioIntervalo DecodeTipoHorarioIntervalo(std::string_view code, bool& ok);
std::string EncodeTipoDocumento(TzorteTipoDocumento value);
TzorteTipoDocumento DecodeTipoDocumento(std::string_view code, bool& ok);
std::string EncodeTipoDocumentoAnterior(TzorteTipoDocumentoAnterior value);
TzorteTipoDocumentoAnterior DecodeTipoDocumentoAnterior(std::string_view code, bool& ok);
std::string EncodeTipoPropriedade(TzorteTipoPropriedade value);
TzorteTipoPropriedade DecodeTipoPropriedade(std::string_view code, bool& ok);
std::string EncodeTrafegoMutuo(TzorteTrafegoMutuo value);
TzorteTrafegoMutuo DecodeTrafegoMutuo(std::string_view code, bool& ok);
std::string EncodeIndNegociavel(TzorindNegociavel value);
TzorindNegociavel DecodeIndNegociavel(std::string_view code, bool& ok);
std::string EncodeTipoVeiculo(TzorteTipoVeiculo value);
TzorteTipoVeiculo DecodeTipoVeiculo(std::string_view code, bool& ok);
std::string EncodeIndicador(TIndicador value);
TIndicador DecodeIndicador(std::string_view code, bool& ok);
std::string EncodeModeloCTe(TModeloCTe value);
TModeloCTe DecodeModeloCTe(std::string_view code, bool& ok);
std::string EncodeEspecie(TEspecie value);
TEspecie DecodeEspecie(std::string_view code, bool& ok);

VX_DECODE_WITHOUT_FLAG(FormaPagamentoCTe, TzorteFormaPagamento)
VX_DECODE_WITHOUT_FLAG(TipoCTe, TzorteTipoCTe)
VX_DECODE_WITHOUT_FLAG(TipoServico, TzorteTipoServico)
VX_DECODE_WITHOUT_FLAG(Retira, TzorteRetira)
VX_DECODE_WITHOUT_FLAG(Tomador, TzorteTomador)
VX_DECODE_WITHOUT_FLAG(Lotacao, TzorteLotacao)
VX_DECODE_WITHOUT_FLAG(Direcao, TzorteDirecao)
VX_DECODE_WITHOUT_FLAG(TipoNavegacao, TzorteTipoNavegacao)
VX_DECODE_WITHOUT_FLAG(TipoTrafego, TzorteTipoTrafego)
VX_DECODE_WITHOUT_FLAG(TipoDataPeriodo, TzorteTipoDataPeriodo)
VX_DECODE_WITHOUT_FLAG(TipoHorarioIntervalo, TzorteTipoHorarioIntervalo)
VX_DECODE_WITHOUT_FLAG(TipoDocumento, TzorteTipoDocumento)
VX_DECODE_WITHOUT_FLAG(TipoDocumentoAnterior, TzorteTipoDocumentoAnterior)
VX_DECODE_WITHOUT_FLAG(TipoPropriedade, TzorteTipoPropriedade)
VX_DECODE_WITHOUT_FLAG(TrafegoMutuo, TzorteTrafegoMutuo)
VX_DECODE_WITHOUT_FLAG(IndNegociavel, TzorindNegociavel)
VX_DECODE_WITHOUT_FLAG(TipoVeiculo, TzorteTipoVeiculo)
VX_DECODE_WITHOUT_FLAG(Indicador, TIndicador)

// The words the DACTE header prints; "" for a value without a row.
std::string DescribeTipoCTe(TzorteTipoCTe value);
std::string DescribeFormaPagamentoCTe(TzorteFormaPagamento value);
std::string DescribeTipoServico(TzorteTipoServico value);
std::string DescribeTomador(TzorteTomador value);

// True from layout 3.00 on (4.00 and every later version included): the one
// rule by which the reader reads and the writer writes the 3.00 layout.
inline bool IsLayout3OrLater(double versao) { return versao >= 3.0; }
// The layout version of a version number: exactly 2.0 ve200, exactly 3.0
// ve300, exactly 4.0 ve400, each with ok true; any other number ve200 with ok
// false (the comparisons are equalities: 3.1 is no known version).
TVersaoCTe VersaoCTeFromNumber(double number, bool& ok);
// 2.0, 3.0 or 4.0; 0 for any other value.
double VersaoCTeToNumber(TVersaoCTe value);
// The modal group's version attribute: "2.00", "3.00" or "4.00" for any of
// the six modals; "" for any other version or modal.
std::string VersaoModalText(TVersaoCTe version, framework::TzorteModal modal);
// "CTeOS" for moCTeOS, "CTe" for any other value.
std::string ModeloCTeName(TModeloCTe value);

// The tax services: eleven kinds numbered 0 to 10, by name ("CTeRecepcao",
// "CTeRetRecepcao", ... "CTeRecepcaoOS"); "" for a kind outside 0..10.
inline constexpr int kServiceCTeCount = 11;
std::string EncodeServiceCTe(int kind);
int DecodeServiceCTe(std::string_view name, bool& ok);
// The schema of a service kind; schErro for a kind outside 0..10.
TSchemaCTe ServiceSchemaCTe(int kind);
// The schema value's name without "sch": schCTe gives "CTe".
std::string SchemaCTeName(TSchemaCTe value);
// The schema named by the text before its first "_" ("sch" put in front
// when it does not begin with it, case counting), compared with the schema
// names without regard to letter case ("cte_v3.00" gives schCTe); -1 when no
// schema has that name.
int DecodeSchemaCTe(std::string_view text);

}  // namespace cte
