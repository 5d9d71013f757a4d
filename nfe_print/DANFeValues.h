#pragma once
// What goes into the DANFE's boxes: the model's fields turned into the texts
// the layouts print, apart from any geometry, so each rule can be checked
// without rendering a page. The layouts' blocks call these; a newcomer who
// must change "which value goes in a box" changes it here.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "framework/codes/ProtocolStatus.h"
#include "nfe/NFeModel.h"
#include "nfe_print/DANFeReportForm.h"

namespace nfe {
class TOrqaNFe;
}

namespace nfe_print {

// The amount as the DANFE prints it: "," decimals, "." thousands.
std::string Amount(rtl::Currency value, const char* picture = ",#0.00");

// ---- identification and key box -------------------------------------------

// "Nº 000069916" (number left-filled to 9) and "SÉRIE 001".
std::string DocumentNumberText(int nNF);
std::string SeriesText(int serie);

// The status texts, protocol line, barcodes and notices of the key box, from
// the cancelled setting, the protocol and the emission type.
struct KeyBoxState {
    bool statusVisible = false;
    std::string statusText;  // red over the key box
    bool keyBarcodeVisible = true;
    bool cancelledBandVisible = false;
    bool protocolVisible = true;
    std::string protocolCaption = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    std::string protocolValue;
    std::array<bool, 3> consultationVisible{false, false, false};
    std::string contingencyBarcode;  // shown when not empty
    bool noticeVisible = true;       // the contingency notice above the items
    std::string noticeText = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
    std::string contingencyEntry;  // date and reason of the entry in contingency
};
// The protocol of a cancellation registered in the document's file: its
// number and registration time.
std::string CancellationProtocol(const nfe::TCancelamentoNFe& event);
// `component` supplies the contingency data of the contingency emission
// types; without one that data stays empty.
KeyBoxState DecideKeyBox(const nfe::TNFe& nfe, const TDANFeFormSettings& settings,
                         const nfe::TOrqaNFe* component);
// The three consultation lines.
extern const std::array<const char*, 3> kConsultationLines;

// What the document's protocol says of it (framework::ProtocolOutcome), a
// cancellation registered in its file, or the printout's setting that calls
// it cancelled (`cancelledSetting`), cancelling it.
framework::TProtocolOutcome DocumentOutcome(const nfe::TNFe& nfe, bool cancelledSetting = false);
// The DANFE's mark for a document that never reached the tax authority: no
// protocol, of normal or SCAN emission (the other emissions print their
// contingency data); "" for any other.
std::string NotSentMark(const nfe::TNFe& nfe, framework::TProtocolOutcome outcome);
// How the narrow printouts (the simplified DANFE, the NFC-e receipt) name an
// outcome: the protocol's caption ("Protocolo de Autorização", "Protocolo de
// Denegação de Uso", "Protocolo de Homologação de Cancelamento"; "" for no
// protocol or one that authorises nothing) and the red mark ("NF-e
// DENEGADA", "NF-e CANCELADA", the answer's own reason `xMotivo` for any
// other answer; "" for an authorised document and for none).
struct NarrowAnswerTexts {
    std::string caption;
    std::string mark;
};
NarrowAnswerTexts NarrowAnswer(framework::TProtocolOutcome outcome, const std::string& xMotivo);
// The protocol the narrow printouts print under their caption: a registered
// cancellation's, else the document's number and receipt time (no time when
// it has none).
std::string NarrowProtocol(const nfe::TNFe& nfe);

// ---- parties --------------------------------------------------------------

// The issuer's address memo lines: street, phone (and fax), site, e-mail.
std::vector<std::string> IssuerAddressLines(const nfe::TEmit& issuer, const TDANFeFormSettings& settings);
// Whether a text fits the line it prints on; none: every text does.
using FitsLine = std::function<bool(const std::string&)>;
// "RECEBEMOS DE ..." with the issuer's name in place of "%s". A name that
// keeps the line from fitting is shortened at a blank and marked " (...)"
// (it prints whole in the issuer's box), so the sentence stays whole.
std::string StubFirstLine(const std::string& pattern, const std::string& issuerName, const FitsLine& fits = {});
// The stub's summary: the settings' text, or emission date, recipient and
// total, the recipient's name shortened as the first line's issuer.
std::string StubSummary(const nfe::TNFe& nfe, const TDANFeFormSettings& settings, const FitsLine& fits = {});
std::string RecipientStreet(const nfe::TEndereco& address);
std::string RecipientId(const nfe::TDest& dest);
// A delivery or pick-up place's address line.
std::string PlaceAddress(const nfe::TLocal& place);
// Exit time: from dSaiEnt (hSaiEnt for layout 2.00); "" when it has none.
std::string ExitTime(const nfe::TNFe& nfe);

// ---- payment --------------------------------------------------------------

std::string PaymentCondition(framework::TzorIndicadorPagamento indPag);
// Every instalment as a slot prints it: number, due date, value.
struct InstalmentSlot {
    std::string number, dueDate, value;
};
std::vector<InstalmentSlot> InstalmentSlots(const nfe::TDupCollection& dup);
inline constexpr int kInstalmentSlots = 60;  // the portrait page's slots
// The instalments beyond the slots, for the additional data, one a line:
// "DUPLICATAS: 061 - 10/01/2025 - 1.234,56; 062 - ..."; "" for none.
std::string InstalmentsNote(std::span<const InstalmentSlot> instalments);

// ---- items ----------------------------------------------------------------

// The situation column: origin + CSOSN (simplified regime) or CST.
std::string ItemSituation(const nfe::TDetCollectionItem& item, framework::TzorCRT crt);
// The description memo: product name, additional product information (";"
// as line breaks) and the selected vehicle, medicine, weapon and fuel facts.
std::string ItemDescription(const nfe::TDetCollectionItem& item, const TDANFeFormSettings& settings);
// The two amount columns: (total or discount, discount or net value).
std::pair<std::string, std::string> ItemAmounts(const nfe::TProd& prod, const TDANFeFormSettings& settings);

// ---- additional data ------------------------------------------------------

// The entries of the additional data, each a text that starts on a line of
// its own: the contingency protocol, the SUFRAMA registration, with
// `withPlaces` the pick-up and delivery places, then the tax authority's and
// taxpayer's notes and processes as one text, ";" still in place.
std::vector<std::string> AdditionalDataEntries(const nfe::TNFe& nfe, bool withPlaces = false);
// "LOCAL DE RETIRADA: " (or the given caption) and the place's address and
// number; "" for a place without street.
std::string PlaceNote(const char* caption, const nfe::TLocal& place);
// The split: the entries wrapped at `lineWidth`, each from a line of its
// own, and the first `maxLines` lines for the footer block; the rest of the
// entry cut there rejoined and rewrapped at `continuationWidth` for the
// continuation after the items, each later entry wrapped at that width
// from a line of its own; ";" removed from both.
struct AdditionalDataSplit {
    std::vector<std::string> footer;
    std::vector<std::string> continuation;
};
AdditionalDataSplit SplitAdditionalData(const std::vector<std::string>& entries, int lineWidth, int maxLines,
                                        int continuationWidth);

}  // namespace nfe_print
