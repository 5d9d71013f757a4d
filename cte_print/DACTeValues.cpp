/*
 * Derives every string the DACTE layouts print from a CT-e and the copied settings. This covers
 * number, money and date formats, conversion of escaped `<br>` tags and semicolons into CRLF line
 * breaks, the issuer lines, the protocol box and the watermark. It also covers party and taker
 * fields, the quantity columns, the component columns, the tax values chosen by CST and the
 * observation texts. Each function reads only what it is passed and returns a value; the helpers
 * in the anonymous namespaces are shared by these functions.
 */
#include "cte_print/DACTeValues.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

#include "framework/Util.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "framework/codes/PrintedTexts.h"
#include "framework/codes/ProtocolStatus.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace cte_print {

using cte::TCTe;

namespace {

const char* const kLineBreak = "\r\n";

// Lines are separated by CRLF with no trailing break; an empty vector gives "", and an empty line
// still adds its break.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += kLineBreak;
        text += lines[i];
    }
    return text;
}

std::string Phone(const std::string& number) { return framework::FormatPhoneNumber(number, ""); }

// xCampo + ": " + xTexto, each part with its <BR> tags as line breaks.
template <class Item>
std::string ObservationLine(const Item& item)
{
    return BrTagsToLineBreaks(item.xCampo) + ": " + BrTagsToLineBreaks(item.xTexto);
}

// Whether the authority answered the CT-e for good: authorised, denied or
// cancelled; any other answer (or none) leaves a contingency printout without
// fiscal value.
bool Answered(int cStat)
{
    const framework::TProtocolOutcome outcome = framework::ProtocolOutcome(cStat);
    return outcome != framework::TProtocolOutcome::poNone && outcome != framework::TProtocolOutcome::poOther;
}

}  // namespace

// ---- Formats ---------------------------------------------------------------

std::string Money(rtl::Currency value) { return framework::FormatDisplayAmountByMask(5, value.ToDouble()); }

std::string Quantity(double value) { return framework::FormatDisplayAmountByMask(6, value); }

std::string CTeNumber(int nCT) { return rtl::FormatFloat("000,000,000", nCT); }

std::string EmissionDateTime(rtl::TDateTime value)
{
    // A zero date means none, so it prints as an empty string.
    return value == 0 ? std::string() : framework::FormatDisplayDateTime("DD/MM/YYYY hh:nn:ss", value);
}

// Only the digits of the Id are kept, followed by "-cte.pdf".
std::string DactePdfFileName(std::string_view id) { return framework::ExtractDigits(id) + "-cte.pdf"; }

std::string BrTagsToLineBreaks(std::string_view text)
{
    static constexpr std::string_view kTag = "&lt;br&gt;";
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        // Matches the escaped tag without regard to case and replaces each match with CRLF; the
        // length check keeps `substr` inside the text.
        if (text.size() - i >= kTag.size() && rtl::SameText(text.substr(i, kTag.size()), kTag)) {
            result += kLineBreak;
            i += kTag.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string SemicolonsToLineBreaks(std::string_view text) { return rtl::ReplaceAll(text, ";", kLineBreak); }

std::string JoinPresent(std::initializer_list<std::string> parts, std::string_view separator)
{
    std::string text;
    for (const std::string& part : parts) {
        // Parts that are blank after trimming are skipped, while kept parts are appended
        // untrimmed; for example, {"Rua A", " ", "10"} with ", " gives "Rua A, 10".
        if (rtl::Trim(part).empty())
            continue;
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

// ---- Values of the layouts before 3.00 -------------------------------------

bool HoldsPreThreeFields(const cte::TCTe& cte) { return cte.infCTe.versao < 3.0; }

std::string PaymentForm(const cte::TCTe& cte)
{
    // From version 3.00 on, this and the other pre-3.00 values below are empty.
    return HoldsPreThreeFields(cte) ? cte::DescribeFormaPagamentoCTe(cte.ide.forPag) : std::string();
}

std::string FullLoad(const cte::TCTe& cte)
{
    if (!HoldsPreThreeFields(cte))
        return {};
    return cte.infCTeNorm.rodo.lota == cte::TzorteLotacao::ltSim ? "SIM" : "NÃO";
}

std::string InsuranceResponsible(const cte::TCTe& cte, const cte::TSegCollectionItem& seg)
{
    return HoldsPreThreeFields(cte) ? framework::DescribeRspSeg(seg.respSeg) : std::string();
}

// ---- Header ----------------------------------------------------------------

namespace {

const char* const kCnpjPrefix = "CNPJ: ";
const char* const kIePrefix = "INSCRIÇÃO ESTADUAL: ";

}  // namespace

std::vector<std::string> IssuerLines(const TCTe& cte, const std::string& site, const std::string& email,
                                     bool sitePrefix, bool emailLine)
{
    const cte::TEnderEmit& a = cte.Emit.enderEmit;
    std::vector<std::string> lines;
    // A street number of "0" is left out, so the line reads "Rua A" rather than "Rua A, 0".
    lines.push_back(a.nro == "0" ? a.xLgr : a.xLgr + ", " + a.nro);
    if (!a.xCpl.empty())
        lines.push_back(a.xCpl);
    if (!a.xBairro.empty())
        lines.push_back(a.xBairro);
    lines.push_back("CEP: " + framework::FormatCepFromInteger(a.CEP) + " - " + a.xMun + " - " + a.UF);
    lines.push_back(kCnpjPrefix + framework::FormatCnpj(cte.Emit.CNPJ));
    lines.push_back(kIePrefix + cte.Emit.IE);
    lines.push_back("TELEFONE: " + Phone(a.fone));
    // The site line is added only when it is not blank, with the "SITE: " label only if
    // `sitePrefix` is set; the e-mail line needs both `emailLine` and a non-blank address.
    if (!rtl::Trim(site).empty())
        lines.push_back(sitePrefix ? "SITE: " + site : site);
    if (emailLine && !rtl::Trim(email).empty())
        lines.push_back("E-MAIL: " + email);
    return lines;
}

bool IdentifiesIssuer(std::string_view line)
{
    // Recognises the lines by the same prefixes `IssuerLines` writes, so the two functions share
    // `kCnpjPrefix` and `kIePrefix`.
    return line.starts_with(kCnpjPrefix) || line.starts_with(kIePrefix);
}

std::string TakerRole(const TCTe& cte)
{
    // A named `toma4` means a taker other than the four parties; otherwise the role comes from
    // `toma03`.
    return cte::DescribeTomador(cte.ide.toma4.xNome.empty() ? cte.ide.toma03.Toma : cte.ide.toma4.toma);
}

std::string ProtocolText(const TCTe& cte, const std::string& protocoloCTE)
{
    if (!protocoloCTE.empty())
        return protocoloCTE;
    const cte::TProcCTe& p = cte.procCTe;
    // Prints the protocol number, three spaces, then the receipt date and time, or nothing when
    // the date is zero.
    return p.nProt + "   " + (p.dhRecbto == 0 ? std::string() : rtl::FormatDateTime("ddddd tt", p.dhRecbto));
}

std::string CancellationProtocolText(const TCTe& cte, const std::string& protocoloCTE)
{
    if (!protocoloCTE.empty())
        return protocoloCTE;
    return cte.nProtCancelamento + "   " +
           (cte.dhRegCancelamento == 0 ? std::string() : rtl::FormatDateTime("ddddd tt", cte.dhRegCancelamento));
}

ProtocolBox DecideProtocolBox(const TCTe& cte, const TDACTeSettings& settings, bool a5)
{
    using framework::TzorTipoEmissao;
    // The box starts with its defaults; on A5 the caption starts as "N° PROTOCOLO". Emission types
    // that set nothing, such as SVCAN and offline, keep these defaults.
    ProtocolBox box;
    if (a5)
        box.caption = "N° PROTOCOLO";
    const int cStat = cte.procCTe.cStat;
    auto authorised = [&] {
        box.authenticityVisible = true;
        box.secondBarcodeVisible = false;
        // The outcome's caption replaces the current one only when it is not empty.
        if (const std::string caption = framework::ProtocolCaption(framework::ProtocolOutcome(cStat));
            !caption.empty())
            box.caption = caption;
        box.value = ProtocolText(cte, settings.ProtocoloCTE);
        // A cancellation registered in the CT-e's file: its own protocol.
        if (!cte.nProtCancelamento.empty()) {
            box.caption = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
            box.value = CancellationProtocolText(cte, settings.ProtocoloCTE);
        }
    };
    auto contingency = [&] {
        box.authenticityVisible = false;
        box.secondBarcodeVisible = true;
        box.secondBarcode = settings.ContingencyKey;
        box.caption = "DADOS DO CT-E";
        box.value = FormatKeyInGroups(settings.ContingencyKey);
    };
    switch (cte.ide.tpEmis) {
    case TzorTipoEmissao::teNormal:
    case TzorTipoEmissao::teSCAN:
        authorised();
        break;
    case TzorTipoEmissao::teSVCRS:
    case TzorTipoEmissao::teSVCSP:
        if (a5)
            box.secondBarcodeVisible = false;  // caption and value stay empty
        else
            authorised();
        break;
    case TzorTipoEmissao::teContingencia:
    case TzorTipoEmissao::teFSDA:
        // Contingency and FSDA print as authorised once the authority answered; otherwise the box
        // shows the contingency key, grouped, and its barcode.
        if (Answered(cStat))
            authorised();
        else
            contingency();
        break;
    case TzorTipoEmissao::teDPEC:
        if (a5) {
            box.caption = "NÚMERO DE REGISTRO DPEC";
            box.value = settings.ProtocoloCTE;
        } else {
            contingency();
        }
        break;
    case TzorTipoEmissao::teSVCAN:
    case TzorTipoEmissao::teOffLine:
        break;
    }
    // A5 always shows the authenticity part and hides the second barcode, overriding what the
    // contingency branch set.
    if (a5) {
        box.authenticityVisible = true;
        box.secondBarcodeVisible = false;
    }
    return box;
}

namespace {

// The watermark of each answer (nullptr: the answer's own reason).
struct WatermarkRow {
    framework::TProtocolOutcome outcome;
    const char* text;
};

// An empty text means an authorised CT-e has no watermark; `nullptr` uses the answer's `xMotivo`.
constexpr WatermarkRow kWatermarkRows[] = {
    {framework::TProtocolOutcome::poNone, "CT-E NÃO ENVIADO PARA SEFAZ"},
    {framework::TProtocolOutcome::poAuthorised, ""},
    {framework::TProtocolOutcome::poCancelled, "CT-e CANCELADO"},
    {framework::TProtocolOutcome::poDenied, "CT-e DENEGADO"},
    {framework::TProtocolOutcome::poOther, nullptr},
};

}  // namespace

std::string WatermarkText(const TCTe& cte, bool cteCancelada, bool cancelledByStatusOnly)
{
    const bool homologation = cte.ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao;
    using framework::TProtocolOutcome;
    TProtocolOutcome outcome = framework::ProtocolOutcome(cte.procCTe.cStat);
    // An authorised CT-e whose cancellation the file registers (or the
    // setting states) prints as cancelled.
    if (outcome == TProtocolOutcome::poAuthorised &&
        (!cte.nProtCancelamento.empty() || (cteCancelada && !cancelledByStatusOnly)))
        outcome = TProtocolOutcome::poCancelled;
    std::string status;
    for (const WatermarkRow& row : kWatermarkRows)
        if (row.outcome == outcome)
            status = row.text ? row.text : cte.procCTe.xMotivo;
    // In the test environment, a CT-e that was never sent shows only the test line. For example, a
    // denied CT-e in homologation gives the test line, CRLF, then "CT-e DENEGADO".
    if (outcome == TProtocolOutcome::poNone && homologation)
        status.clear();
    // A CT-e of the test environment says so, and what became of it.
    if (!homologation)
        return status;
    const std::string test = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    return status.empty() ? test : test + "\r\n" + status;
}

// ---- Parties -----------------------------------------------------------------

namespace {

template <class P>
PartyFields Fields(const P& party, const cte::TEndereco& a)
{
    PartyFields f;
    f.name = party.xNome;
    // Street and number are joined by ", ", and complement and district by " - ", leaving blank
    // parts out.
    f.address1 = JoinPresent({a.xLgr, a.nro}, ", ");
    f.address2 = JoinPresent({a.xCpl, a.xBairro}, " - ");
    f.municipality = a.xMun + " - " + a.UF;
    f.cep = framework::FormatCepFromInteger(a.CEP);
    f.cnpjCpf = framework::FormatCnpjOrCpf(party.CNPJCPF);
    f.ie = party.IE;
    f.country = a.xPais;
    f.phone = Phone(party.fone);
    return f;
}

}  // namespace

PartyFields DescribeParty(const TCTe& cte, Party party)
{
    switch (party) {
    case Party::Sender:
        return Fields(cte.rem, cte.rem.enderReme);
    case Party::Shipper:
        return Fields(cte.exped, cte.exped.enderExped);
    case Party::Receiver:
        return Fields(cte.receb, cte.receb.enderReceb);
    case Party::Recipient:
        // Recipient breaks out to the return after the switch, which also serves any value the
        // cases do not list.
        break;
    }
    return Fields(cte.dest, cte.dest.enderDest);
}

PartyFields DescribeTaker(const TCTe& cte)
{
    PartyFields f;
    // A named taker puts its whole address on one line, for example "Rua A, 10 - Sala 2 - Centro",
    // and leaves `address2` empty.
    if (!cte.ide.toma4.xNome.empty()) {
        const cte::TEndereco& a = cte.ide.toma4.enderToma;
        f = Fields(cte.ide.toma4, a);
        f.address1 = JoinPresent({JoinPresent({a.xLgr, a.nro}, ", "), a.xCpl, a.xBairro}, " - ");
        f.address2.clear();
        return f;
    }
    std::optional<Party> party;
    switch (cte.ide.toma03.Toma) {
    case cte::TzorteTomador::tmRemetente: party = Party::Sender; break;
    case cte::TzorteTomador::tmExpedidor: party = Party::Shipper; break;
    case cte::TzorteTomador::tmRecebedor: party = Party::Receiver; break;
    case cte::TzorteTomador::tmDestinatario: party = Party::Recipient; break;
    // Taker "other" without a named `toma4` returns all fields empty.
    case cte::TzorteTomador::tmOutros: return f;
    }
    f = DescribeParty(cte, *party);
    // The party's two address lines are merged into `address1`, as for a named taker.
    f.address1 = JoinPresent({f.address1, f.address2}, " - ");
    f.address2.clear();
    return f;
}

std::string TakerName(const TCTe& cte) { return DescribeTaker(cte).name; }

std::string BuildReceiptSummary(const TCTe& cte)
{
    // Joins the issuer, emission date, taker name and amount to receive, with the amount formatted
    // to two decimals.
    return "EMIT: " + cte.Emit.xNome + " - " + "EMISSÃO: " + DisplayDateOrEmpty(cte.ide.dhEmi) +
           "  -  TOMADOR: " + TakerName(cte) + " - VALOR A RECEBER: R$ " +
           framework::FormatDisplayNumber("###,###,###,##0.00", cte.vPrest.vRec.ToDouble());
}

// ---- Cargo, values, taxes ----------------------------------------------------

QuantityColumns DescribeQuantities(const TCTe& cte)
{
    using framework::TUnidMed;
    // Column 0 holds gross weight, 1 calculation-base weight, 2 other kg or tonne weights, 3 cubic
    // metres, and 4 units, litres and MMBTU, each suffixed with "/" and its measure type. The
    // first loop records every kg weight by column. The second prints kg values as given and
    // tonnes converted to kg, skipping a tonne value already present. For example, gross 1500 kg
    // and gross 1.5 t print "1500" once, while a lone 2 t prints as 2000.
    QuantityColumns columns;
    const auto& infQ = cte.infCTeNorm.infCarga.infQ;
    // A weight in tonnes is shown in kilograms. The same weight given in
    // kilograms too (or twice in tonnes) prints once: a tonne's four
    // decimals are 0.1 kg, so a value within 0.05 kg is that weight.
    std::array<std::vector<double>, 3> weights;
    auto sameWeight = [](double a, double b) { return std::abs(a - b) <= 0.05 + 1e-9; };
    for (int i = 0; i < infQ.Count(); ++i) {
        const cte::TInfQCollectionItem& q = infQ.ItemAt(i);
        if (q.cUnid != TUnidMed::uKG)
            continue;
        const std::string kind = rtl::AnsiUpperCase(rtl::Trim(q.tpMed));
        // The measure type is compared trimmed and upper-cased; "PESO BASE DE CALCULO" and "PESO
        // BC" both go to column 1.
        weights[kind == "PESO BRUTO" ? 0 : (kind == "PESO BASE DE CALCULO" || kind == "PESO BC") ? 1 : 2].push_back(
            q.qCarga.ToDouble());
    }
    for (int i = 0; i < infQ.Count(); ++i) {
        const cte::TInfQCollectionItem& q = infQ.ItemAt(i);
        const std::string kind = rtl::AnsiUpperCase(rtl::Trim(q.tpMed));
        const double value = q.qCarga.ToDouble();
        switch (q.cUnid) {
        case TUnidMed::uKG:
        case TUnidMed::uTON: {
            const int column = kind == "PESO BRUTO" ? 0 : (kind == "PESO BASE DE CALCULO" || kind == "PESO BC") ? 1 : 2;
            if (q.cUnid == TUnidMed::uTON) {
                const double kg = value * 1000;
                if (std::any_of(weights[column].begin(), weights[column].end(),
                                [&](double w) { return sameWeight(w, kg); }))
                    break;
                // Recording the converted weight makes a second tonne entry of the same weight
                // print nothing.
                weights[column].push_back(kg);
            }
            columns[column].push_back(Quantity(q.cUnid == TUnidMed::uTON ? value * 1000 : value));
            break;
        }
        case TUnidMed::uM3:
            columns[3].push_back(Quantity(value));
            break;
        case TUnidMed::uUNIDADE:
        case TUnidMed::uLITROS:
        case TUnidMed::uMMBTU:
            columns[4].push_back(Quantity(value) + "/" + q.tpMed);
            break;
        }
    }
    return columns;
}

ComponentColumns DealComponents(const TCTe& cte)
{
    ComponentColumns columns;
    const auto& comp = cte.vPrest.Comp;
    for (int i = 0; i < comp.Count(); ++i) {
        // Components are dealt in turn across three columns; with five, column 0 gets items 0 and
        // 3, column 1 gets items 1 and 4, and column 2 gets item 2.
        columns.names[i % 3].push_back(comp.ItemAt(i).xNome);
        columns.values[i % 3].push_back(Money(comp.ItemAt(i).vComp));
    }
    return columns;
}

TaxValues DescribeTaxValues(const TCTe& cte)
{
    using framework::TzorCSTIcms;
    const cte::TICMS& icms = cte.imp.ICMS;
    TaxValues t;
    // The first value is the base reduction, filled only for CST 20, 90 and other-UF; the fifth is
    // filled only by CST 60's retained value. Any other CST leaves all five empty.
    switch (icms.SituTrib) {
    case TzorCSTIcms::cst00:
        t = {"", Money(icms.ICMS00.vBC), Money(icms.ICMS00.pICMS), Money(icms.ICMS00.vICMS), ""};
        break;
    case TzorCSTIcms::cst20:
        t = {Money(icms.ICMS20.pRedBC), Money(icms.ICMS20.vBC), Money(icms.ICMS20.pICMS), Money(icms.ICMS20.vICMS), ""};
        break;
    case TzorCSTIcms::cst60:
        t = {"", Money(icms.ICMS60.vBCSTRet), Money(icms.ICMS60.pICMSSTRet), "", Money(icms.ICMS60.vICMSSTRet)};
        break;
    case TzorCSTIcms::cst90:
        t = {Money(icms.ICMS90.pRedBC), Money(icms.ICMS90.vBC), Money(icms.ICMS90.pICMS), Money(icms.ICMS90.vICMS), ""};
        break;
    case TzorCSTIcms::cstICMSOutraUF: {
        const cte::TICMSOutraUF& o = icms.ICMSOutraUF;
        t = {Money(o.pRedBCOutraUF), Money(o.vBCOutraUF), Money(o.pICMSOutraUF), Money(o.vICMSOutraUF), ""};
        break;
    }
    default:
        break;
    }
    return t;
}

// ---- Modals and texts ----------------------------------------------------------

std::string RoadSeals(const TCTe& cte)
{
    std::string seals;
    const auto& lac = cte.infCTeNorm.rodo.lacRodo;
    for (int i = 0; i < lac.Count(); ++i)
        seals += lac.ItemAt(i).nLacre + "/";
    return seals;
}

std::string ObservationText(const TCTe& cte, bool epecEnviado)
{
    using framework::TzorTipoEmissao;
    // The observation always takes the first slot and is removed at the end if it is empty, so the
    // added lines stay in order. Semicolons anywhere in the result, including inside `xObs`,
    // become line breaks.
    std::vector<std::string> lines{BrTagsToLineBreaks(cte.Compl.xObs)};
    const TzorTipoEmissao tpEmis = cte.ide.tpEmis;
    if ((tpEmis == TzorTipoEmissao::teContingencia || tpEmis == TzorTipoEmissao::teDPEC ||
         tpEmis == TzorTipoEmissao::teFSDA) &&
        !Answered(cte.procCTe.cStat))
        lines.push_back("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
    if (tpEmis == TzorTipoEmissao::teDPEC && epecEnviado)
        lines.push_back("EPEC regularmente recebida pela Receita Federal do Brasil");
    if (lines.front().empty())
        lines.erase(lines.begin());
    return SemicolonsToLineBreaks(Join(lines));
}

// Unlike the A4 text, this one adds the `ObsCont` lines. DPEC always gets its own line whether
// answered or not, and DPEC is left out of the unanswered-contingency line.
std::string ObservationTextA5(const TCTe& cte)
{
    using framework::TzorTipoEmissao;
    std::vector<std::string> lines;
    if (!cte.Compl.xObs.empty())
        lines.push_back(BrTagsToLineBreaks(cte.Compl.xObs));
    for (int i = 0; i < cte.Compl.ObsCont.Count(); ++i)
        lines.push_back(ObservationLine(cte.Compl.ObsCont.ItemAt(i)));
    const TzorTipoEmissao tpEmis = cte.ide.tpEmis;
    if ((tpEmis == TzorTipoEmissao::teContingencia || tpEmis == TzorTipoEmissao::teFSDA) &&
        !Answered(cte.procCTe.cStat))
        lines.push_back("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
    if (tpEmis == TzorTipoEmissao::teDPEC)
        lines.push_back("DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
    return SemicolonsToLineBreaks(Join(lines));
}

std::string IssuerReservedText(const TCTe& cte)
{
    std::vector<std::string> lines;
    // An air-modal CT-e puts no `ObsCont` lines in this box.
    if (cte.ide.modal != framework::TzorteModal::mdAereo)
        for (int i = 0; i < cte.Compl.ObsCont.Count(); ++i)
            lines.push_back(ObservationLine(cte.Compl.ObsCont.ItemAt(i)));
    return SemicolonsToLineBreaks(Join(lines));
}

std::string FiscoText(const TCTe& cte, bool withInfAdFisco)
{
    std::vector<std::string> lines;
    // `infAdFisco` comes first and only when requested, followed by one line per `ObsFisco` item.
    if (withInfAdFisco && !cte.imp.infAdFisco.empty())
        lines.push_back(BrTagsToLineBreaks(cte.imp.infAdFisco));
    for (int i = 0; i < cte.Compl.ObsFisco.Count(); ++i)
        lines.push_back(ObservationLine(cte.Compl.ObsFisco.ItemAt(i)));
    return SemicolonsToLineBreaks(Join(lines));
}

std::string SystemLine(const TDACTeSettings& settings)
{
    // System and user are joined by " - ", and a blank one is left out.
    return JoinPresent({settings.Sistema, settings.Usuario}, " - ");
}

}  // namespace cte_print
