/*
 * Maps the CT-e enumerations to and from their XML codes, gives their printed DACTE words, and
 * converts layout versions, tax service kinds and schema names. Each code table is an array of
 * value and text rows, checked at compile time and handed to VX_CODE_PAIR under its function's
 * name. Versions, services and schema names live in plain arrays that are scanned in order.
 * Service and schema names are compared without regard to letter case.
 */
#include "cte/CTeConversions.h"

#include <array>

namespace cte {
namespace {

using framework::LookupTextByValue;
using framework::LookupValueByText;
using framework::RowsFollowDeclarationOrder;

// ---- XML codes -------------------------------------------------------------

VX_CODE_ROWS(kFormaPagamentoCTe, TzorteFormaPagamento,
    {fpPago, "0"},
    {fpAPagar, "1"},
    {fpOutros, "2"});

VX_CODE_ROWS(kTipoCTe, TzorteTipoCTe,
    {tcNormal, "0"},
    {tcComplemento, "1"},
    {tcAnulacao, "2"},
    {tcSubstituto, "3"});

// No value has "5".
VX_CODE_ROWS(kTipoServico, TzorteTipoServico,
    {tsNormal, "0"},
    {tsSubcontratacao, "1"},
    {tsRedespacho, "2"},
    {tsIntermediario, "3"},
    {tsMultimodal, "4"},
    {tsTranspPessoas, "6"},
    {tsTranspValores, "7"},
    {tsExcessoBagagem, "8"},
    {tsGTV, "9"});

VX_CODE_ROWS(kRetira, TzorteRetira,
    {rtSim, "0"},
    {rtNao, "1"});

VX_CODE_ROWS(kTomador, TzorteTomador,
    {tmRemetente, "0"},
    {tmExpedidor, "1"},
    {tmRecebedor, "2"},
    {tmDestinatario, "3"},
    {tmOutros, "4"});

VX_CODE_ROWS(kLotacao, TzorteLotacao,
    {ltNao, "0"},
    {ltSim, "1"});

// Directions are coded as single letters, not digits.
VX_CODE_ROWS(kDirecao, TzorteDirecao,
    {drNorte, "N"},
    {drLeste, "L"},
    {drSul, "S"},
    {drOeste, "O"});

VX_CODE_ROWS(kTipoNavegacao, TzorteTipoNavegacao,
    {tnInterior, "0"},
    {tnCabotagem, "1"});

VX_CODE_ROWS(kTipoTrafego, TzorteTipoTrafego,
    {ttProprio, "0"},
    {ttMutuo, "1"},
    {ttRodoferroviario, "2"},
    {ttRodoviario, "3"});

// After the digit codes, "not informed" takes the letter "N"; the time table below does the same.
VX_CODE_ROWS(kTipoDataPeriodo, TzorteTipoDataPeriodo,
    {tdSemData, "0"},
    {tdNaData, "1"},
    {tdAteData, "2"},
    {tdApartirData, "3"},
    {tdNoPeriodo, "4"},
    {tdNaoInformado, "N"});

VX_CODE_ROWS(kTipoHorarioIntervalo, TzorteTipoHorarioIntervalo,
    {thSemHorario, "0"},
    {thNoHorario, "1"},
    {thAteHorario, "2"},
    {thApartirHorario, "3"},
    {thNoIntervalo, "4"},
    {thNaoInformado, "N"});

// The codes have two digits with gaps, so "10" is not the tenth value.
VX_CODE_ROWS(kTipoDocumento, TzorteTipoDocumento,
    {tdDeclaracao, "00"},
    {tdDutoviario, "10"},
    {tdOutros, "99"});

// Leading zeros are part of each code: daCTRC is "00", not "0", and daOutros jumps from "12" to
// "99".
VX_CODE_ROWS(kTipoDocumentoAnterior, TzorteTipoDocumentoAnterior,
    {daCTRC, "00"},
    {daCTAC, "01"},
    {daACT, "02"},
    {daNF7, "03"},
    {daNF27, "04"},
    {daCAN, "05"},
    {daCTMC, "06"},
    {daATRE, "07"},
    {daDTA, "08"},
    {daCAI, "09"},
    {daCCPI, "10"},
    {daCA, "11"},
    {daTIF, "12"},
    {daOutros, "99"});

VX_CODE_ROWS(kTipoPropriedade, TzorteTipoPropriedade,
    {tpProprio, "P"},
    {tpTerceiro, "T"});

VX_CODE_ROWS(kTrafegoMutuo, TzorteTrafegoMutuo,
    {tmOrigem, "1"},
    {tmDestino, "2"});

VX_CODE_ROWS(kIndNegociavel, TzorindNegociavel,
    {inNaoNegociavel, "0"},
    {inNegociavel, "1"});

VX_CODE_ROWS(kTipoVeiculo, TzorteTipoVeiculo,
    {tvTracao, "0"},
    {tvReboque, "1"});

// tiSim comes first: an unknown code gives tiSim.
VX_CODE_ROWS(kIndicador, TIndicador,
    {tiSim, "1"},
    {tiNao, "0"});

// These texts are the model numbers that the configuration's SetModeloDF parses into 57 or 67.
VX_CODE_ROWS(kModeloCTe, TModeloCTe,
    {moCTe, "57"},
    {moCTeOS, "67"});

VX_CODE_ROWS(kEspecie, TEspecie,
    {teNumerario, "1"},
    {teCheque, "2"},
    {teMoeda, "3"},
    {teOutros, "4"});

// Each table is checked here with RowsFollowDeclarationOrder at compile time, so a new enum value
// needs its row placed to pass this check.
static_assert(RowsFollowDeclarationOrder(kFormaPagamentoCTe));
static_assert(RowsFollowDeclarationOrder(kTipoCTe));
static_assert(RowsFollowDeclarationOrder(kTipoServico));
static_assert(RowsFollowDeclarationOrder(kRetira));
static_assert(RowsFollowDeclarationOrder(kTomador));
static_assert(RowsFollowDeclarationOrder(kLotacao));
static_assert(RowsFollowDeclarationOrder(kDirecao));
static_assert(RowsFollowDeclarationOrder(kTipoNavegacao));
static_assert(RowsFollowDeclarationOrder(kTipoTrafego));
static_assert(RowsFollowDeclarationOrder(kTipoDataPeriodo));
static_assert(RowsFollowDeclarationOrder(kTipoHorarioIntervalo));
static_assert(RowsFollowDeclarationOrder(kTipoDocumento));
static_assert(RowsFollowDeclarationOrder(kTipoDocumentoAnterior));
static_assert(RowsFollowDeclarationOrder(kTipoPropriedade));
static_assert(RowsFollowDeclarationOrder(kTrafegoMutuo));
static_assert(RowsFollowDeclarationOrder(kIndNegociavel));
static_assert(RowsFollowDeclarationOrder(kTipoVeiculo));
static_assert(RowsFollowDeclarationOrder(kModeloCTe));
static_assert(RowsFollowDeclarationOrder(kEspecie));

// ---- DACTE words -----------------------------------------------------------

VX_CODE_ROWS(kTipoCTeWords, TzorteTipoCTe,
    {tcNormal, "NORMAL"},
    {tcComplemento, "COMPLEMENTO"},
    {tcAnulacao, "ANULAÇÃO"},
    {tcSubstituto, "SUBSTITUTO"});

VX_CODE_ROWS(kFormaPagamentoWords, TzorteFormaPagamento,
    {fpPago, "PAGO"},
    {fpAPagar, "A PAGAR"},
    {fpOutros, "OUTROS"});

// Unlike the XML codes, the printed words carry accents, and two of them are shortened.
VX_CODE_ROWS(kTipoServicoWords, TzorteTipoServico,
    {tsNormal, "NORMAL"},
    {tsSubcontratacao, "SUBCONTRATAÇÃO"},
    {tsRedespacho, "REDESPACHO"},
    {tsIntermediario, "REDESP. INTERMEDIÁRIO"},
    {tsMultimodal, "VINC. A MULTIMODAL"},
    {tsTranspPessoas, "TRANSP. PESSOAS"},
    {tsTranspValores, "TRANSP. VALORES"},
    {tsExcessoBagagem, "EXCESSO BAGAGEM"},
    {tsGTV, "GTV"});

// The recipient's word is printed without its accent.
VX_CODE_ROWS(kTomadorWords, TzorteTomador,
    {tmRemetente, "REMETENTE"},
    {tmExpedidor, "EXPEDIDOR"},
    {tmRecebedor, "RECEBEDOR"},
    {tmDestinatario, "DESTINATARIO"},
    {tmOutros, "OUTROS"});

// ---- Layout versions -------------------------------------------------------

struct VersionRow {
    // Each version is kept as its enum value, its number, compared exactly by VersaoCTeFromNumber,
    // and its two-decimal text.
    TVersaoCTe value;
    double number;
    const char* text;
};
constexpr VersionRow kVersions[] = {
    {TVersaoCTe::ve200, 2.0, "2.00"},
    {TVersaoCTe::ve300, 3.0, "3.00"},
    {TVersaoCTe::ve400, 4.0, "4.00"},
};

// A value without a row gives null, which callers turn into 0.0 or an empty text.
const VersionRow* FindVersion(TVersaoCTe value) {
    for (const VersionRow& row : kVersions)
        if (row.value == value) return &row;
    return nullptr;
}

// ---- Tax services ----------------------------------------------------------

struct ServiceRow {
    std::string_view name;
    TSchemaCTe schema;
};
// A service kind is its row's index, so this order is the numbering used by the three service
// functions; both event services map to schEventoCTe.
constexpr std::array<ServiceRow, kServiceCTeCount> kServices = {{
    {"CTeRecepcao", TSchemaCTe::schCTe},
    {"CTeRetRecepcao", TSchemaCTe::schconsReciCTe},
    {"CTeCancelamento", TSchemaCTe::schcancCTe},
    {"CTeInutilizacao", TSchemaCTe::schInutCTe},
    {"CTeConsultaProtocolo", TSchemaCTe::schconsSitCTe},
    {"CTeStatusServico", TSchemaCTe::schconsStatServ},
    {"CTeConsultaCadastro", TSchemaCTe::schconsCad},
    {"RecepcaoEvento", TSchemaCTe::schEventoCTe},
    {"RecepcaoEventoAN", TSchemaCTe::schEventoCTe},
    {"CTeDistribuicaoDFe", TSchemaCTe::schdistDFeInt},
    {"CTeRecepcaoOS", TSchemaCTe::schCTeOS},
}};

// The schema values' names, in declaration order.
constexpr std::string_view kSchemaNames[] = {
    "schErro", "schCTe", "schCTeOS", "schcancCTe", "schInutCTe", "schEventoCTe", "schresCTe",
    "schresEvento", "schprocCTe", "schprocEventoCTe", "schconsReciCTe", "schconsSitCTe",
    "schconsStatServ", "schconsCad", "schcteModalAereo", "schcteModalAquaviario",
    "schcteModalDutoviario", "schcteModalFerroviario", "schcteModalRodoviario",
    "schcteMultiModal", "schevEPECCTe", "schevCancCTe", "schevRegMultimodal", "schevCCeCTe",
    "schdistDFeInt", "schcteModalRodoviarioOS",
};
// The name array must reach the enum's last value, so a schema added after schcteModalRodoviarioOS
// without a name fails the build; names are indexed by the enum's underlying value.
static_assert(std::size(kSchemaNames) == static_cast<std::size_t>(TSchemaCTe::schcteModalRodoviarioOS) + 1);

}  // namespace

VX_CODE_PAIR(FormaPagamentoCTe, TzorteFormaPagamento, kFormaPagamentoCTe)
VX_CODE_PAIR(TipoCTe, TzorteTipoCTe, kTipoCTe)
VX_CODE_PAIR(TipoServico, TzorteTipoServico, kTipoServico)
VX_CODE_PAIR(Retira, TzorteRetira, kRetira)
VX_CODE_PAIR(Tomador, TzorteTomador, kTomador)
VX_CODE_PAIR(Lotacao, TzorteLotacao, kLotacao)
VX_CODE_PAIR(Direcao, TzorteDirecao, kDirecao)
VX_CODE_PAIR(TipoNavegacao, TzorteTipoNavegacao, kTipoNavegacao)
VX_CODE_PAIR(TipoTrafego, TzorteTipoTrafego, kTipoTrafego)
VX_CODE_PAIR(TipoDataPeriodo, TzorteTipoDataPeriodo, kTipoDataPeriodo)
VX_CODE_PAIR(TipoHorarioIntervalo, TzorteTipoHorarioIntervalo, kTipoHorarioIntervalo)
VX_CODE_PAIR(TipoDocumento, TzorteTipoDocumento, kTipoDocumento)
VX_CODE_PAIR(TipoDocumentoAnterior, TzorteTipoDocumentoAnterior, kTipoDocumentoAnterior)
VX_CODE_PAIR(TipoPropriedade, TzorteTipoPropriedade, kTipoPropriedade)
VX_CODE_PAIR(TrafegoMutuo, TzorteTrafegoMutuo, kTrafegoMutuo)
VX_CODE_PAIR(IndNegociavel, TzorindNegociavel, kIndNegociavel)
VX_CODE_PAIR(TipoVeiculo, TzorteTipoVeiculo, kTipoVeiculo)
VX_CODE_PAIR(Indicador, TIndicador, kIndicador)
VX_CODE_PAIR(ModeloCTe, TModeloCTe, kModeloCTe)
VX_CODE_PAIR(Especie, TEspecie, kEspecie)

std::string DescribeTipoCTe(TzorteTipoCTe value) { return LookupTextByValue(value, kTipoCTeWords); }
// The printed word comes from the word table, not the XML code: fpAPagar prints "A PAGAR" while
// its code is "1".
std::string DescribeFormaPagamentoCTe(TzorteFormaPagamento value) {
    return LookupTextByValue(value, kFormaPagamentoWords);
}
std::string DescribeTipoServico(TzorteTipoServico value) {
    return LookupTextByValue(value, kTipoServicoWords);
}
std::string DescribeTomador(TzorteTomador value) { return LookupTextByValue(value, kTomadorWords); }

// Numbers are matched by exact equality, so 3.0 finds ve300 while 3.001 finds nothing, sets ok to
// false and returns ve200.
TVersaoCTe VersaoCTeFromNumber(double number, bool& ok) {
    for (const VersionRow& row : kVersions) {
        if (row.number == number) {
            ok = true;
            return row.value;
        }
    }
    ok = false;
    return TVersaoCTe::ve200;
}

double VersaoCTeToNumber(TVersaoCTe value) {
    const VersionRow* row = FindVersion(value);
    // A version without a row gives 0.0.
    return row ? row->number : 0.0;
}

std::string VersaoModalText(TVersaoCTe version, framework::TzorteModal modal) {
    using framework::TzorteModal;
    const VersionRow* row = FindVersion(version);
    const int m = static_cast<int>(modal);
    // Only the version decides the text; the modal is just range-checked, so ve300 with any modal
    // from mdRodoviario to mdMultimodal gives "3.00", while an unknown version or an outside modal
    // gives an empty text.
    if (!row || m < static_cast<int>(TzorteModal::mdRodoviario) ||
        m > static_cast<int>(TzorteModal::mdMultimodal))
        return {};
    return row->text;
}

std::string ModeloCTeName(TModeloCTe value) {
    // Any value other than moCTeOS, moCTe included, gives "CTe".
    return value == TModeloCTe::moCTeOS ? "CTeOS" : "CTe";
}

std::string EncodeServiceCTe(int kind) {
    // A kind below 0 or at kServiceCTeCount or above gives an empty name.
    if (kind < 0 || kind >= kServiceCTeCount) return {};
    return std::string(kServices[static_cast<std::size_t>(kind)].name);
}

// Last match wins and letter case is ignored, as in every code table.
int DecodeServiceCTe(std::string_view name, bool& ok) {
    // On a miss, ok is false and 0 is returned, which is also a valid kind, so callers must check
    // ok; "cterecepcao" finds kind 0 with ok true.
    int found = -1;
    for (int kind = 0; kind < kServiceCTeCount; ++kind)
        if (rtl::AnsiSameText(name, kServices[static_cast<std::size_t>(kind)].name)) found = kind;
    ok = found >= 0;
    return ok ? found : 0;
}

TSchemaCTe ServiceSchemaCTe(int kind) {
    // An out-of-range kind gives schErro instead of indexing past the array.
    if (kind < 0 || kind >= kServiceCTeCount) return TSchemaCTe::schErro;
    return kServices[static_cast<std::size_t>(kind)].schema;
}

std::string SchemaCTeName(TSchemaCTe value) {
    const auto index = static_cast<std::size_t>(value);
    if (index >= std::size(kSchemaNames)) return {};
    // The first three letters, "sch", are dropped: schCTe gives "CTe", and a value past the array
    // gives an empty text.
    return std::string(kSchemaNames[index].substr(3));
}

int DecodeSchemaCTe(std::string_view text) {
    // The text is cut at its first underscore and "sch" is prefixed when it doesn't already start
    // with it, so "CTe_v3.00" becomes "schCTe" and returns 1; no match returns -1.
    std::string name(text.substr(0, text.find('_')));
    if (name.compare(0, 3, "sch") != 0) name = "sch" + name;
    for (std::size_t i = 0; i < std::size(kSchemaNames); ++i)
        if (rtl::AnsiSameText(kSchemaNames[i], name)) return static_cast<int>(i);
    return -1;
}

}  // namespace cte
