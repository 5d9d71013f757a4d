#pragma once
// What the tax authority's answer in a protocol (its status, cStat) says of
// the document it belongs to, as the national manuals group the answers: one
// table, which the components' status sets and every printout decide by. An
// answer given after the deadline counts as the one given in time: 150
// ("autorização concedida fora de prazo") authorises as 100 does, 151 and 155
// cancel as 101 does.
#include <string>

namespace framework {

enum class TProtocolOutcome {
    poNone,        // no answer: cStat below 1
    poAuthorised,  // 100, 150
    poDenied,      // 110, 301, 302, 303
    poCancelled,   // 101, 151, 155
    poOther,       // any other answer (a rejection, a duplicate ...)
};

TProtocolOutcome ProtocolOutcome(int cStat);

inline bool IsAuthorisedStatus(int cStat) { return ProtocolOutcome(cStat) == TProtocolOutcome::poAuthorised; }
inline bool IsDeniedStatus(int cStat) { return ProtocolOutcome(cStat) == TProtocolOutcome::poDenied; }
inline bool IsCancelledStatus(int cStat) { return ProtocolOutcome(cStat) == TProtocolOutcome::poCancelled; }

// The caption the A4 printouts give the protocol of an outcome: "PROTOCOLO DE
// AUTORIZAÇÃO DE USO", "PROTOCOLO DE DENEGAÇÃO DE USO", "PROTOCOLO DE
// HOMOLOGAÇÃO DE CANCELAMENTO"; empty for none and other answers.
std::string ProtocolCaption(TProtocolOutcome outcome);

}  // namespace framework
