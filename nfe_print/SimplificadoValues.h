#pragma once
// What goes into the simplified DANFE's texts, apart from its geometry (see
// DANFeSimplificado.h): the protocol lines, the parties' memo lines, the
// status line and the approximate tributes.
#include <string>
#include <vector>

#include "nfe/NFeModel.h"
#include "nfe_print/DANFeReportForm.h"

namespace nfe_print {

// The caption over the protocol, by what its answer says (a cancellation
// registered in the file cancels): "Protocolo de Autorização", "Protocolo de
// Denegação de Uso", "Protocolo de Homologação de Cancelamento"; "" for no
// protocol or an answer that authorises nothing.
std::string SimplifiedProtocolCaption(const nfe::TNFe& nfe);
// The protocol under that caption ("" where there is none): the settings'
// text when given, else the registered cancellation's or the document's
// protocol number with its date and time (no date when it has none).
std::string SimplifiedProtocolText(const nfe::TNFe& nfe, const TDANFeFormSettings& settings);
// The key's barcode and the red mark in its place, as the A4 DANFE's key box
// prints them: a normal or SCAN emission without protocol says "NF-E NÃO
// ENVIADA PARA SEFAZ", an answer that neither authorises, denies nor cancels
// says its reason; both hide the barcode.
struct SimplifiedKeyMark {
    bool barcode;
    std::string mark;
};
SimplifiedKeyMark SimplifiedKeyMarkOf(const nfe::TNFe& nfe);

// "Rua X, 12, Sala 3, Centro, Cidade/ UF": the number left out when it is
// "0" or empty, complement and district when set.
std::string SimplifiedAddress(const nfe::TEndereco& address);
// Issuer: name, address, "CNPJ: ... IE: ...".
std::vector<std::string> SimplifiedIssuerLines(const nfe::TNFe& nfe, const TOrqaNFeDANFeRL& owner);
// Recipient: name, address, "CPF/CNPJ: ... IE: ...".
std::vector<std::string> SimplifiedRecipientLines(const nfe::TNFe& nfe);

// The status line under "DESTINATÁRIO": homologation, cancelled, denied or
// the protocol's reason, then contingency; the last that applies wins; ""
// when none does.
std::string SimplifiedStatusLine(const nfe::TNFe& nfe, const TDANFeFormSettings& settings);
// "CONTINGENCIA FS-DA" for the contingency emissions, else "EMISSÃO NORMAL".
std::string SimplifiedEmissionKind(const nfe::TNFe& nfe);
// "Número: 000.000.123 - Série: 001".
std::string SimplifiedNumberLine(const nfe::TNFe& nfe);

// "Valor aprox. dos tributos: 12,50(12,50%)(Fonte: IBPT)". The share of the
// document's total is left out when the total is not above 0, so a zero
// total never divides.
std::string TributesLine(rtl::Currency vTotTrib, rtl::Currency vNF);

}  // namespace nfe_print
