#pragma once
// What each box of the DACTE shows: the document's fields turned into the
// printed texts, apart from where the boxes stand. Both layouts (A4 and A5)
// fill their boxes from these functions, so a rule changes in one place.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cte/CTeModel.h"
#include "cte_print/DACTeSettings.h"
#include "framework/Util.h"
#include "framework/codes/DFeUtil.h"

namespace cte_print {

// ---- Formats ---------------------------------------------------------------

// Two decimals, thousands grouped, "," and "." whatever the machine says.
std::string Money(rtl::Currency value);
// Three decimals: 1.500,000.
std::string Quantity(double value);
// The CT-e number in the picture "000,000,000" (the machine's thousands
// separator).
std::string CTeNumber(int nCT);
// DD/MM/YYYY hh:nn:ss; "" for a date the document does not hold.
std::string EmissionDateTime(rtl::TDateTime value);
// The date in the picture (DD/MM/YYYY by default); "" for a date the
// document does not hold, never 30/12/1899.
using framework::DisplayDateOrEmpty;
// The access key as it prints (letters kept, in upper case), and in groups
// of four.
using framework::AccessKeyOfId;
using framework::FormatKeyInGroups;
// The PDF file name of a document: the digits of its Id + "-cte.pdf".
// Nothing of the Id but its digits reaches the name, so the document cannot
// choose a folder.
std::string DactePdfFileName(std::string_view id);
// Every "&lt;BR&gt;" (any letter case) as a line break (CR LF).
std::string BrTagsToLineBreaks(std::string_view text);
// Every ";" as a line break.
std::string SemicolonsToLineBreaks(std::string_view text);

// The parts that hold something, joined by the separator: no separator
// before, after or between missing parts.
std::string JoinPresent(std::initializer_list<std::string> parts, std::string_view separator);

// ---- Values of the layouts before 3.00 -------------------------------------
//
// The form of payment (forPag), the road modal's full load (lota) and the
// insurer's responsibility (respSeg) are fields of the layouts before 3.00;
// a document of layout 3.00 or later does not hold them, and its boxes
// print empty rather than the first row of their code table.
bool HoldsPreThreeFields(const cte::TCTe& cte);
std::string PaymentForm(const cte::TCTe& cte);
std::string FullLoad(const cte::TCTe& cte);
std::string InsuranceResponsible(const cte::TCTe& cte, const cte::TSegCollectionItem& seg);

// ---- Header ----------------------------------------------------------------

// The issuer's lines under its name.
std::vector<std::string> IssuerLines(const cte::TCTe& cte, const std::string& site, const std::string& email,
                                     bool sitePrefix = true, bool emailLine = true);
// True for the issuer's CNPJ and IE lines of IssuerLines: the lines the
// issuer box keeps when it cannot hold them all.
bool IdentifiesIssuer(std::string_view line);
// "TOMADOR DO SERVIÇO" of the header: toma4's role when it names the taker,
// else toma03's.
std::string TakerRole(const cte::TCTe& cte);

// The protocol block of the header.
struct ProtocolBox {
    bool authenticityVisible = true;
    bool secondBarcodeVisible = true;
    std::string secondBarcode;  // the contingency data, digits
    std::string caption = "Nº PROTOCOLO";  // the compact layout: "N° PROTOCOLO"
    std::string value;
};
// The protocol text: ProtocoloCTE when set, else nProt + "   " + the
// reception time in the machine's format (nothing for a missing time).
std::string ProtocolText(const cte::TCTe& cte, const std::string& protocoloCTE);
// The same for the cancellation registered in the CT-e's file: its protocol
// and registration time.
std::string CancellationProtocolText(const cte::TCTe& cte, const std::string& protocoloCTE);
// `a5`: the compact layout's rules (DPEC registration, SVC and off-line
// without protocol, never a second barcode). Where the protocol prints, a
// cancellation registered in the CT-e's file prints its own protocol.
ProtocolBox DecideProtocolBox(const cte::TCTe& cte, const TDACTeSettings& settings, bool a5 = false);

// The watermark's text; "" when none. A CT-e is cancelled by cStat 101 or
// the registered cancellation event that came with it, and, except on the
// compact layout (`cancelledByStatusOnly`), by the CTeCancelada setting. A
// CT-e of the test environment prints "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR
// FISCAL" with, on a line of its own (CR LF), the mark of its status when it
// has one.
std::string WatermarkText(const cte::TCTe& cte, bool cteCancelada, bool cancelledByStatusOnly = false);

// ---- Parties -----------------------------------------------------------------

struct PartyFields {
    std::string name;
    std::string address1;
    std::string address2;
    std::string municipality;
    std::string cep;
    std::string cnpjCpf;
    std::string ie;
    std::string country;
    std::string phone;
};
enum class Party { Sender, Shipper, Receiver, Recipient };
PartyFields DescribeParty(const cte::TCTe& cte, Party party);
// The service taker: toma4 when it has a name, else the party toma03 names
// (nothing for "outros" without toma4); its address on one line.
PartyFields DescribeTaker(const cte::TCTe& cte);
// The taker's name for the receipt summary.
std::string TakerName(const cte::TCTe& cte);
// "EMIT: ... - EMISSÃO: ...  -  TOMADOR: ... - VALOR A RECEBER: R$ ...".
std::string BuildReceiptSummary(const cte::TCTe& cte);

// ---- Cargo, values, taxes ----------------------------------------------------

// Lines of the five quantity columns: gross weight, calculation-base weight,
// measured weight, cubage, volumes.
using QuantityColumns = std::array<std::vector<std::string>, 5>;
QuantityColumns DescribeQuantities(const cte::TCTe& cte);

// The service value components dealt out to three column pairs by index
// (0, 3, 6 ... to the first): every component, however many there are.
struct ComponentColumns {
    std::array<std::vector<std::string>, 3> names;
    std::array<std::vector<std::string>, 3> values;
};
ComponentColumns DealComponents(const cte::TCTe& cte);

// The five ICMS values by tax situation; empty where the situation has none.
struct TaxValues {
    std::string redBC, vBC, pICMS, vICMS, vICMSST;
};
TaxValues DescribeTaxValues(const cte::TCTe& cte);

// ---- Modals and texts ----------------------------------------------------------

// Every seal followed by "/" (the last one too).
std::string RoadSeals(const cte::TCTe& cte);
// The observations: xObs with its line breaks, the contingency sentences,
// every ";" a line break.
std::string ObservationText(const cte::TCTe& cte, bool epecEnviado);
// The compact layout's observations: xObs, the ObsCont entries, its
// contingency sentences.
std::string ObservationTextA5(const cte::TCTe& cte);
// The issuer's reserved field (ObsCont entries; none for an air CT-e).
std::string IssuerReservedText(const cte::TCTe& cte);
// The tax authority's field: infAdFisco (unless `withInfAdFisco` is off)
// and the ObsFisco entries.
std::string FiscoText(const cte::TCTe& cte, bool withInfAdFisco = true);
// The system line: Sistema + " - " + Usuario when either is set.
std::string SystemLine(const TDACTeSettings& settings);

}  // namespace cte_print
