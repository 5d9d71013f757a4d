#include "framework/codes/ProtocolStatus.h"

namespace framework {

namespace {

// The events whose answer an answer registers.
enum EventScope : unsigned char { kNoEvent = 0, kNFeEvents = 1, kCTeEvents = 2, kAllEvents = 3 };

struct StatusRow {
    int cStat;
    TProtocolOutcome outcome;  // in a document's protocol
    EventScope registers;      // as an event's answer
};

constexpr StatusRow kStatuses[] = {
    {100, TProtocolOutcome::poAuthorised, kNoEvent},  // Autorizado o uso
    {150, TProtocolOutcome::poAuthorised, kNoEvent},  // Autorizado o uso, autorização concedida fora de prazo
    {110, TProtocolOutcome::poDenied, kNoEvent},      // Uso Denegado
    {301, TProtocolOutcome::poDenied, kNoEvent},      // Uso Denegado: irregularidade fiscal do emitente
    {302, TProtocolOutcome::poDenied, kNoEvent},      // Uso Denegado: irregularidade fiscal do destinatário
    {303, TProtocolOutcome::poDenied, kNoEvent},      // Uso Denegado: destinatário não habilitado a operar na UF
    // "Está denegada na base de dados da SEFAZ": the answer to a query about
    // a denied document, which a file may keep as its protocol's status.
    {205, TProtocolOutcome::poDenied, kNoEvent},
    {101, TProtocolOutcome::poCancelled, kNoEvent},  // Cancelamento homologado
    {151, TProtocolOutcome::poCancelled, kNoEvent},  // Cancelamento homologado fora de prazo
    // Cancelamento homologado fora de prazo; as an event's answer, an NF-e's
    // only (the CT-e's events answer 135 or 136).
    {155, TProtocolOutcome::poCancelled, kNFeEvents},
    // Evento registrado e vinculado: in a document's protocol, the answer to
    // the cancellation that a file keeps in place of the authorisation's.
    {135, TProtocolOutcome::poCancelled, kAllEvents},
    {136, TProtocolOutcome::poOther, kAllEvents},  // Evento registrado, mas não vinculado
};

const StatusRow* RowOf(int cStat)
{
    for (const StatusRow& row : kStatuses)
        if (row.cStat == cStat)
            return &row;
    return nullptr;
}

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
    const StatusRow* row = RowOf(cStat);
    return row ? row->outcome : TProtocolOutcome::poOther;
}

bool IsRegisteredEventStatus(int cStat, TEventDocument document)
{
    const StatusRow* row = RowOf(cStat);
    const EventScope scope = document == TEventDocument::edNFe ? kNFeEvents : kCTeEvents;
    return row && (row->registers & scope) != 0;
}

std::string ProtocolCaption(TProtocolOutcome outcome)
{
    for (const CaptionRow& row : kCaptions)
        if (row.outcome == outcome)
            return row.caption;
    return {};
}

}  // namespace framework
