/*
 * Maps each TzorTpEvento to its six-digit code and to its short word through two tables written in
 * the enum's declaration order. In the code table, a kind's integer value is its row index. The
 * static_asserts tie both tables' lengths to the enum, so a kind added without a row in each table
 * stops the build. Encoding indexes the code table, decoding casts the index of the matching code
 * back to a kind, and describing looks the word up by value.
 */
#include "framework/codes/EventTable.h"

#include <iterator>

namespace framework {
namespace {

// The code of each kind, at the kind's position.
constexpr std::string_view kTpEventoCodes[] = {
    "110110",  // teCCe
    "110111",  // teCancelamento
    "210200",  // teManifDestConfirmacao
    "210210",  // teManifDestCiencia
    "210220",  // teManifDestDesconhecimento
    "210240",  // teManifDestOperNaoRealizada
    "110112",  // teEncerramento
    "110113",  // teEPEC
    "110114",  // teInclusaoCondutor
    "110160",  // teMultiModal
    "310620",  // teRegistroPassagem
    "510620",  // teRegistroPassagemBRId
    "110140",  // teEPECNFe
    "610600",  // teRegistroCTe
    "610501",  // teRegistroPassagemNFeCancelado
    "610550",  // teRegistroPassagemNFeRFID
    "610601",  // teCTeCancelado
    "610611",  // teMDFeCancelado
    "990900",  // teVistoriaSuframa
    "111500",  // tePedProrrog1
    "111501",  // tePedProrrog2
    "111502",  // teCanPedProrrog1
    "111503",  // teCanPedProrrog2
    "411500",  // teEventoFiscoPP1
    "411501",  // teEventoFiscoPP2
    "411502",  // teEventoFiscoCPP1
    "411503",  // teEventoFiscoCPP2
    "610500",  // teRegistroPassagemNFe
    "990910",  // teConfInternalizacao
    "000000",  // teCTeAutorizado
    "610610",  // teMDFeAutorizado
    "610110",  // tePrestDesacordo
    "110170",  // teGTV
};
// Codes are found by position, so there must be exactly one row per kind up to teGTV, the last
// one.
static_assert(std::size(kTpEventoCodes) == static_cast<std::size_t>(TzorTpEvento::teGTV) + 1);

// teEPEC and teEPECNFe share the word "EPEC", so a word does not identify a single kind; their
// codes ("110113", "110140") do.
VX_CODE_ROWS(kTpEventoWords, TzorTpEvento,
    {teCCe, "CCe"},
    {teCancelamento, "Cancelamento"},
    {teManifDestConfirmacao, "Confirmacao"},
    {teManifDestCiencia, "Ciencia"},
    {teManifDestDesconhecimento, "Desconhecimento"},
    {teManifDestOperNaoRealizada, "NaoRealizada"},
    {teEncerramento, "Encerramento"},
    {teEPEC, "EPEC"},
    {teInclusaoCondutor, "IncCondutor"},
    {teMultiModal, "Multimodal"},
    {teRegistroPassagem, "RegPassagem"},
    {teRegistroPassagemBRId, "RegPassagemBRId"},
    {teEPECNFe, "EPEC"},
    {teRegistroCTe, "RegCTe"},
    {teRegistroPassagemNFeCancelado, "RegPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, "RegPassagemNFeRFID"},
    {teCTeCancelado, "CTeCancelado"},
    {teMDFeCancelado, "MDFeCancelado"},
    {teVistoriaSuframa, "VistoriaSuframa"},
    {tePedProrrog1, "PedProrrog1"},
    {tePedProrrog2, "PedProrrog2"},
    {teCanPedProrrog1, "CanPedProrrog1"},
    {teCanPedProrrog2, "CanPedProrrog2"},
    {teEventoFiscoPP1, "EventoFiscoPP1"},
    {teEventoFiscoPP2, "EventoFiscoPP2"},
    {teEventoFiscoCPP1, "EventoFiscoCPP1"},
    {teEventoFiscoCPP2, "EventoFiscoCPP2"},
    {teRegistroPassagemNFe, "RegPassagemNFe"},
    {teConfInternalizacao, "ConfInternalizacao"},
    {teCTeAutorizado, "CTeAutorizado"},
    {teMDFeAutorizado, "MDFeAutorizado"},
    {tePrestDesacordo, "PrestDesacordo"},
    {teGTV, "GTV"});
static_assert(RowsFollowDeclarationOrder(kTpEventoWords));
// One word row per code row keeps the two tables the same length.
static_assert(std::size(kTpEventoWords) == std::size(kTpEventoCodes));

}  // namespace

std::string EncodeTpEvento(TzorTpEvento value) {
    // The kind's integer value is its index: teCancelamento is 1, giving "110111".
    return LookupTextByIndex(static_cast<int>(value), kTpEventoCodes);
}

TzorTpEvento DecodeTpEvento(std::string_view code, bool& ok) {
    // The cast is right only because rows follow declaration order. "110113" is found at index 7
    // and gives teEPEC; "000000" gives teCTeAutorizado.
    return static_cast<TzorTpEvento>(LookupIndexByText(code, kTpEventoCodes, ok));
}

// Words are looked up by value, not by position.
std::string DescribeTpEvento(TzorTpEvento value) { return LookupTextByValue(value, kTpEventoWords); }

}  // namespace framework
