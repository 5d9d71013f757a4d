#include "framework/codes/ProtocolStatus.h"

namespace framework {

namespace {

struct StatusRow {
    int cStat;
    TProtocolOutcome outcome;
};

constexpr StatusRow kStatuses[] = {
    {100, TProtocolOutcome::poAuthorised},  // Autorizado o uso
    {150, TProtocolOutcome::poAuthorised},  // Autorizado o uso, autorização concedida fora de prazo
    {110, TProtocolOutcome::poDenied},      // Uso Denegado
    {301, TProtocolOutcome::poDenied},      // Uso Denegado: irregularidade fiscal do emitente
    {302, TProtocolOutcome::poDenied},      // Uso Denegado: irregularidade fiscal do destinatário
    {303, TProtocolOutcome::poDenied},      // Uso Denegado: destinatário não habilitado a operar na UF
    {101, TProtocolOutcome::poCancelled},   // Cancelamento homologado
    {151, TProtocolOutcome::poCancelled},   // Cancelamento homologado fora de prazo
    {155, TProtocolOutcome::poCancelled},   // Cancelamento homologado fora de prazo
};

struct CaptionRow {
    TProtocolOutcome outcome;
    const char* caption;
};

constexpr CaptionRow kCaptions[] = {
    {TProtocolOutcome::poAuthorised, "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
    {TProtocolOutcome::poDenied, "PROTOCOLO DE DENEGAÇÃO DE USO"},
    {TProtocolOutcome::poCancelled, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"},
};

}  // namespace

TProtocolOutcome ProtocolOutcome(int cStat)
{
    if (cStat < 1)
        return TProtocolOutcome::poNone;
    for (const StatusRow& row : kStatuses)
        if (row.cStat == cStat)
            return row.outcome;
    return TProtocolOutcome::poOther;
}

std::string ProtocolCaption(TProtocolOutcome outcome)
{
    for (const CaptionRow& row : kCaptions)
        if (row.outcome == outcome)
            return row.caption;
    return {};
}

}  // namespace framework
