#pragma once
// Kinds of fiscal events, their six-digit codes and the short words that name
// an event's sub-folder.
#include <string>
#include <string_view>

#include "framework/codes/CodeTable.h"

namespace framework {

enum class TzorTpEvento {
    teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
    teManifDestOperNaoRealizada, teEncerramento, teEPEC, teInclusaoCondutor, teMultiModal,
    teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe, teRegistroCTe,
    teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado, teMDFeCancelado,
    teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1, teCanPedProrrog2,
    teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2, teRegistroPassagemNFe,
    teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado, tePrestDesacordo, teGTV
};

// The six-digit code of the event kind ("110111" for teCancelamento).
std::string EncodeTpEvento(TzorTpEvento value);
// The kind of the FIRST code equal to `code` (letter case ignored) with `ok`
// true; teCCe with `ok` false for an unknown code.
TzorTpEvento DecodeTpEvento(std::string_view code, bool& ok);
VX_DECODE_WITHOUT_FLAG(TpEvento, TzorTpEvento)
// The short word of the event kind ("Cancelamento"; "EPEC" for both EPEC kinds).
std::string DescribeTpEvento(TzorTpEvento value);

}  // namespace framework
