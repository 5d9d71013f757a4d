#pragma once
// What the tax authority's answer (its status, cStat) says, as the national
// manuals group the answers: one table, which the components' status sets,
// the search for registered cancellations and every printout (the DANFE in
// each layout, the NFC-e receipt, the DACTE on both papers) decide by. An
// answer given after the deadline counts as the one given in time: 150
// ("autorização concedida fora de prazo") authorises as 100 does, 151 and 155
// cancel as 101 does.
#include <string>

namespace framework {

enum class TProtocolOutcome {
    poNone,        // no answer: cStat below 1
    poAuthorised,  // 100, 150
    poDenied,      // 110, 205, 301, 302, 303
    poCancelled,   // 101, 135, 151, 155
    poOther,       // any other answer (a rejection, a duplicate ...)
};

// What a document's protocol says of it, for an NF-e as for a CT-e.
TProtocolOutcome ProtocolOutcome(int cStat);

inline bool IsAuthorisedStatus(int cStat) { return ProtocolOutcome(cStat) == TProtocolOutcome::poAuthorised; }
inline bool IsDeniedStatus(int cStat) { return ProtocolOutcome(cStat) == TProtocolOutcome::poDenied; }
inline bool IsCancelledStatus(int cStat) { return ProtocolOutcome(cStat) == TProtocolOutcome::poCancelled; }

// The kind of document an event belongs to.
enum class TEventDocument { edNFe, edCTe };

// Whether the answer to an event says the authority registered it: 135 and
// 136 for the events of both kinds, 155 for an NF-e's only.
bool IsRegisteredEventStatus(int cStat, TEventDocument document);

// The caption the A4 printouts give the protocol of an outcome: "PROTOCOLO DE
// AUTORIZAÇÃO DE USO", "PROTOCOLO DE DENEGAÇÃO DE USO", "PROTOCOLO DE
// HOMOLOGAÇÃO DE CANCELAMENTO"; empty for none and other answers.
std::string ProtocolCaption(TProtocolOutcome outcome);

}  // namespace framework
