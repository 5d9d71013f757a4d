/*
 * Turns an NF-e document and the form settings into the finished texts and visibility flags that
 * the DANFE layouts print. These cover the key box, party addresses, stub lines shortened to fit,
 * instalments, item descriptions with their specific details, item amounts, and additional data
 * split between footer and continuation. One table of answer rows serves both the A4 key box
 * (ApplyStatus inside DecideKeyBox) and the narrow printouts (NarrowAnswer), so a given outcome
 * gets the same mark in each. Additional data flows from AdditionalDataEntries into
 * SplitAdditionalData, which wraps it with InsereLinhas.
 */
#include "nfe_print/DANFeValues.h"

#include "framework/Util.h"
#include "framework/codes/DFeUtil.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "framework/codes/PrintedTexts.h"
#include "framework/codes/ProtocolStatus.h"
#include "nfe/NFeItemTexts.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeText.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace nfe_print {

using framework::TzorTipoEmissao;

std::string Amount(rtl::Currency value, const char* picture)
{
    // The Currency is converted to double before the picture formats it.
    return framework::FormatDisplayNumber(picture, value.ToDouble());
}

// ---- identification and key box -------------------------------------------

std::string DocumentNumberText(int nNF) { return "Nº " + framework::FillLeftToWidth(std::to_string(nNF), 9, '0'); }

std::string SeriesText(int serie) { return "SÉRIE " + framework::FillLeftToWidth(std::to_string(serie), 3, '0'); }

// Three lines, matching the three flags of KeyBoxState::consultationVisible that DecideKeyBox
// sets; DPEC hides the third.
const std::array<const char*, 3> kConsultationLines = {
    "Consulta de autenticidade no portal nacional da NF-e",
    "www.nfe.fazenda.gov.br/portal",
    "ou no site da Sefaz Autorizadora",
};

std::string CancellationProtocol(const nfe::TCancelamentoNFe& event)
{
    // Without a registration time, only the protocol number is returned, with no trailing blank.
    const std::string when = LocaleDateTimeOrEmpty(event.dhRegEvento);
    return when.empty() ? event.nProt : event.nProt + " " + when;
}

namespace {

// Gives the authorisation answer's protocol followed by its receipt time in the machine's format,
// or the protocol alone when there is no time.
std::string ProtocolOf(const nfe::TProcNFe& proc)
{
    const std::string when = LocaleDateTimeOrEmpty(proc.dhRecbto);
    return when.empty() ? proc.nProt : proc.nProt + " " + when;
}

// How the DANFE in every layout and the NFC-e receipt print an outcome: the
// red mark (none for an authorised document; nullptr: the answer's own
// reason), the narrow printouts' caption of the protocol ("": none, the
// protocol authorises nothing), and whether the A4 key box shows the key's
// barcode and the protocol. No protocol is no row: each printout says so its
// own way.
struct AnswerRow {
    framework::TProtocolOutcome outcome;
    const char* mark;
    const char* narrowCaption;
    bool a4KeyBarcode;
    bool protocol;
};

using framework::TProtocolOutcome;

// Lookups match on outcome, and each outcome has at most one row. poNone has no row, so
// ApplyStatus handles it on its own and NarrowAnswer returns empty texts for it.
constexpr AnswerRow kAnswerRows[] = {
    {TProtocolOutcome::poAuthorised, "", "Protocolo de Autorização", true, true},
    {TProtocolOutcome::poCancelled, "NF-e CANCELADA", "Protocolo de Homologação de Cancelamento", false, true},
    {TProtocolOutcome::poDenied, "NF-e DENEGADA", "Protocolo de Denegação de Uso", false, true},
    {TProtocolOutcome::poOther, nullptr, "", false, false},
};

void ApplyStatus(const nfe::TNFe& nfe, bool cancelledSetting, KeyBoxState& k)
{
    // DocumentOutcome already yields poCancelled when the setting or a registered cancellation is
    // present, so the cancelled band and the cancelled row always agree.
    const TProtocolOutcome outcome = DocumentOutcome(nfe, cancelledSetting);
    // A cancellation registered in the document's file cancels it as the
    // setting does.
    k.cancelledBandVisible = cancelledSetting || nfe.Cancelamento.Registrado();
    // With no answer, only teNormal and teSCAN get the not-sent mark, and they lose the key
    // barcode and protocol. Other emission types keep k's defaults.
    if (outcome == TProtocolOutcome::poNone) {
        if (std::string notSent = NotSentMark(nfe, outcome); !notSent.empty()) {
            k.statusVisible = true;
            k.statusText = std::move(notSent);
            k.keyBarcodeVisible = false;
            k.protocolVisible = false;
        }
        return;
    }
    // An authorised document's mark is "" and its status stays hidden. poOther prints the answer's
    // own xMotivo.
    for (const AnswerRow& row : kAnswerRows)
        if (row.outcome == outcome) {
            k.statusText = row.mark ? row.mark : nfe.procNFe.xMotivo;
            k.statusVisible = outcome != TProtocolOutcome::poAuthorised;
            k.keyBarcodeVisible = row.a4KeyBarcode;
            k.protocolVisible = row.protocol;
            // The caption is changed only when the row shows the protocol; otherwise it keeps its
            // default.
            if (row.protocol)
                k.protocolCaption = framework::ProtocolCaption(outcome);
        }
}

}  // namespace

framework::TProtocolOutcome DocumentOutcome(const nfe::TNFe& nfe, bool cancelledSetting)
{
    // A cancellation overrides the answer's cStat: an authorised cStat with a registered
    // cancellation still comes out as poCancelled.
    return cancelledSetting || nfe.Cancelamento.Registrado() ? framework::TProtocolOutcome::poCancelled
                                                             : framework::ProtocolOutcome(nfe.procNFe.cStat);
}

std::string NotSentMark(const nfe::TNFe& nfe, framework::TProtocolOutcome outcome)
{
    const TzorTipoEmissao tpEmis = nfe.Ide.tpEmis;
    // The mark applies only when there is no answer and the emission type is teNormal or teSCAN;
    // every other case gives "".
    if (outcome == framework::TProtocolOutcome::poNone &&
        (tpEmis == TzorTipoEmissao::teNormal || tpEmis == TzorTipoEmissao::teSCAN))
        return "NF-E NÃO ENVIADA PARA SEFAZ";
    return {};
}

NarrowAnswerTexts NarrowAnswer(framework::TProtocolOutcome outcome, const std::string& xMotivo)
{
    for (const AnswerRow& row : kAnswerRows)
        if (row.outcome == outcome)
            return {row.narrowCaption, row.mark ? row.mark : xMotivo};
    return {};
}

std::string NarrowProtocol(const nfe::TNFe& nfe)
{
    // A registered cancellation's protocol takes the place of the authorisation protocol.
    if (nfe.Cancelamento.Registrado())
        return CancellationProtocol(nfe.Cancelamento);
    return rtl::Trim(ProtocolOf(nfe.procNFe));
}

namespace {

std::string ContingencyEntry(const nfe::TIde& ide)
{
    // Both the entry time and the reason are required: a time at or below 0 or an empty
    // justification gives no entry.
    if (ide.dhCont <= 0 || ide.xJust.empty())
        return {};
    return "Data / Hora da entrada em contingência: " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", ide.dhCont) +
           " Motivo contingência: " + ide.xJust;
}

}  // namespace

KeyBoxState DecideKeyBox(const nfe::TNFe& nfe, const TDANFeFormSettings& settings, const nfe::TOrqaNFe* component)
{
    KeyBoxState k;
    // A cancellation registered in the document's file prints the event's
    // protocol.
    const nfe::TCancelamentoNFe& event = nfe.Cancelamento;
    // ApplyStatus runs first. The switch may then replace protocolCaption and protocolValue, but
    // the check at the end clears the value whenever ApplyStatus hid the protocol, as for poOther
    // or a not-sent document.
    ApplyStatus(nfe, settings.NFeCancelada, k);
    const nfe::TProcNFe& proc = nfe.procNFe;
    switch (nfe.Ide.tpEmis) {
    case TzorTipoEmissao::teNormal:
        k.noticeVisible = false;
        // The consultation lines appear only once the document holds an answer status above 0.
        if (proc.cStat > 0)
            k.consultationVisible = {true, true, true};
        // The value is chosen in this order: the protocol given in the settings, then a registered
        // cancellation's protocol, then the answer's protocol.
        k.protocolValue = !settings.ProtocoloNFe.empty() ? settings.ProtocoloNFe
                          : event.Registrado()           ? CancellationProtocol(event)
                                                         : ProtocolOf(proc);
        break;
    case TzorTipoEmissao::teDPEC:
        k.consultationVisible = {true, true, false};
        // The DPEC notice, with the EPEC registration number from the settings, shows only while
        // the document has no authorisation protocol.
        k.noticeVisible = proc.nProt.empty();
        if (k.noticeVisible) {
            k.noticeText = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
            k.protocolCaption = "NÚMERO DE REGISTRO DO EPEC";
            k.protocolValue = settings.ProtocoloNFe;
        } else {
            k.protocolValue = ProtocolOf(proc);
        }
        k.contingencyEntry = ContingencyEntry(nfe.Ide);
        break;
    case TzorTipoEmissao::teContingencia:
    case TzorTipoEmissao::teSCAN:
    case TzorTipoEmissao::teFSDA:
    case TzorTipoEmissao::teSVCAN:
    case TzorTipoEmissao::teSVCRS:
    case TzorTipoEmissao::teSVCSP:
        // Without a component, there is no contingency barcode or value; the caption is still set.
        if (component) {
            k.contingencyBarcode = component->ContingencyKey(nfe);
            k.protocolValue = framework::FormatAccessKey(k.contingencyBarcode);
        }
        k.protocolCaption = "DADOS DA NF-E";
        k.contingencyEntry = ContingencyEntry(nfe.Ide);
        break;
    // Off-line emission adds nothing to what ApplyStatus decided.
    case TzorTipoEmissao::teOffLine:
        break;
    }
    if (!k.protocolVisible)
        k.protocolValue.clear();
    return k;
}

// ---- parties --------------------------------------------------------------

namespace {

std::string NumberPart(const std::string& nro, const char* separator)
{
    // A number of "0" is left out: "Rua A" with nro "0" stays "Rua A", while nro "12" gives "Rua
    // A, 12".
    return nro == "0" ? std::string() : separator + nro;
}

}  // namespace

std::vector<std::string> IssuerAddressLines(const nfe::TEmit& issuer, const TDANFeFormSettings& settings)
{
    const nfe::TenderEmit& a = issuer.EnderEmit;
    // Builds, for example, "Rua A, 12 Sala 3 - Centro - CEP:<formatted CEP> - <municipality> -
    // <UF>".
    std::string street = rtl::Trim(a.xLgr) + NumberPart(a.nro, ", ") + " ";
    if (!a.xCpl.empty())
        street += rtl::Trim(a.xCpl);
    street += " - " + rtl::Trim(a.xBairro) + " - CEP:" + framework::FormatCepFromInteger(a.CEP) + " - " +
              a.xMun + " - " + a.UF;
    std::string phone = "TEL: " + framework::FormatPhoneNumber(a.fone, "");
    if (!settings.Fax.empty())
        phone += " - FAX: " + framework::FormatPhoneNumber(settings.Fax, "");
    // Returns two to four lines: street, phone, then the site and e-mail only when the settings
    // hold them.
    std::vector<std::string> lines{street, phone};
    if (!settings.Site.empty())
        lines.push_back(settings.Site);
    if (!settings.Email.empty())
        lines.push_back(settings.Email);
    return lines;
}

namespace {

// `before` + `part` + `after`, with `part` cut at a blank to its longest
// start, marked " (...)", that lets the text fit; whole when it fits.
std::string WithPartShortened(const std::string& before, const std::string& part, const std::string& after,
                              const FitsLine& fits)
{
    const std::string whole = before + part + after;
    // Without a fits predicate, the whole text is always returned.
    if (!fits || fits(whole))
        return whole;
    // The starts of the part that end before a blank, shortest first.
    std::vector<std::size_t> ends{0};
    // Only blanks that follow a non-blank count, so a run of blanks marks one cut. The leading 0
    // is the empty start, which gives "(...)" alone.
    for (std::size_t at = part.find(' '); at != std::string::npos; at = part.find(' ', at + 1))
        if (at > 0 && part[at - 1] != ' ')
            ends.push_back(at);
    const auto shortened = [&](std::size_t end) {
        return before + part.substr(0, end) + (end > 0 ? " " : "") + "(...)" + after;
    };
    std::size_t fitting = 0, tooLong = ends.size();  // ends[fitting] fits, or none does
    // Binary search over the cut points, assuming that a longer start never fits when a shorter
    // one does not. For part "ACME IND LTDA", the ends are {0,4,8}. If "ACME (...)" fits but "ACME
    // IND (...)" does not, the result is before + "ACME (...)" + after. ends[0] is never tested,
    // so when nothing fits the "(...)"-only form is returned anyway.
    while (tooLong - fitting > 1) {
        const std::size_t middle = (fitting + tooLong) / 2;
        (fits(shortened(ends[middle])) ? fitting : tooLong) = middle;
    }
    return shortened(ends[fitting]);
}

}  // namespace

std::string StubFirstLine(const std::string& pattern, const std::string& issuerName, const FitsLine& fits)
{
    const std::size_t at = pattern.find("%s");
    // A pattern without "%s" is returned as it is, with no fitting.
    if (at == std::string::npos)
        return pattern;
    // at + 2 skips the two characters of "%s".
    return WithPartShortened(pattern.substr(0, at), issuerName, pattern.substr(at + 2), fits);
}

std::string StubSummary(const nfe::TNFe& nfe, const TDANFeFormSettings& settings, const FitsLine& fits)
{
    // A text given in the settings replaces the summary verbatim and is not fitted.
    if (!settings.ExibirResumoCanhoto_Texto.empty())
        return settings.ExibirResumoCanhoto_Texto;
    // Only the recipient's name is shortened; the emission date and the total always print whole.
    return WithPartShortened("EMISSÃO: " + DisplayDateOrEmpty(nfe.Ide.dEmi) + "  -  " + "DEST. / REM.: ",
                             nfe.Dest.xNome, "  -  " + std::string("VALOR TOTAL: R$ ") + Amount(nfe.Total.ICMSTot.vNF),
                             fits);
}

// The number follows ", " and the complement follows a single blank.
std::string RecipientStreet(const nfe::TEndereco& a)
{
    std::string street = a.xLgr + NumberPart(a.nro, ", ");
    if (!a.xCpl.empty())
        street += " " + a.xCpl;
    return street;
}

std::string RecipientId(const nfe::TDest& dest)
{
    // A foreign id, when present, is preferred to the formatted CNPJ/CPF.
    return !dest.idEstrangeiro.empty() ? dest.idEstrangeiro : framework::FormatCnpjOrCpf(dest.CNPJCPF);
}

// Gives, for example, "Rua A, 12 - Sala 3 - Centro - <municipality>-<UF>", with no blanks around
// the last hyphen.
std::string PlaceAddress(const nfe::TLocal& p)
{
    std::string line = p.xLgr + NumberPart(p.nro, ", ");
    if (!p.xCpl.empty())
        line += " - " + p.xCpl;
    return line + " - " + p.xBairro + " - " + p.xMun + "-" + p.UF;
}

std::string ExitTime(const nfe::TNFe& nfe)
{
    // Only layout version 2.0 reads hSaiEnt; every other version takes the time from dSaiEnt.
    const rtl::TDateTime source = nfe.infNFe.GetVersao() == 2.0 ? nfe.Ide.hSaiEnt : nfe.Ide.dSaiEnt;
    if (source == 0)
        return {};
    // The whole part of a TDateTime is the day, so subtracting it leaves the time of day. For
    // example, 45000.5 leaves 0.5, which is noon. A value with no fraction prints nothing.
    const rtl::TDateTime time = source - static_cast<double>(static_cast<long long>(source));
    return time == 0 ? std::string() : rtl::FormatDateTime("tt", time);
}

// ---- payment --------------------------------------------------------------

std::string PaymentCondition(framework::TzorIndicadorPagamento indPag)
{
    switch (indPag) {
    case framework::TzorIndicadorPagamento::ipVista: return "PAGAMENTO À VISTA";
    case framework::TzorIndicadorPagamento::ipPrazo: return "PAGAMENTO À PRAZO";
    case framework::TzorIndicadorPagamento::ipOutras: return "OUTROS";
    }
    // Any value outside the three listed cases gives "".
    return {};
}

std::vector<InstalmentSlot> InstalmentSlots(const nfe::TDupCollection& dup)
{
    std::vector<InstalmentSlot> instalments;
    for (int i = 0; i < dup.Count(); ++i) {
        const auto& d = dup.ItemAt(i);
        // One slot per duplicata, in the collection's order, with the date and amount already
        // formatted.
        instalments.push_back({d.nDup, DisplayDateOrEmpty(d.dVenc), Amount(d.vDup)});
    }
    return instalments;
}

std::string InstalmentsNote(std::span<const InstalmentSlot> instalments)
{
    std::string note;
    for (const InstalmentSlot& s : instalments) {
        // The first slot opens with "DUPLICATAS: " and later ones with "; ". Empty parts are
        // skipped together with their " - ", so ("001", "", "100,00") becomes "DUPLICATAS: 001 -
        // 100,00".
        note += note.empty() ? "DUPLICATAS: " : "; ";
        std::string entry;
        for (const std::string* part : {&s.number, &s.dueDate, &s.value})
            if (!part->empty())
                entry += (entry.empty() ? "" : " - ") + *part;
        note += entry;
    }
    return note;
}

// ---- items ----------------------------------------------------------------

std::string ItemSituation(const nfe::TDetCollectionItem& item, framework::TzorCRT crt)
{
    const nfe::TICMS& icms = item.Imposto.ICMS;
    // The origin code is followed by the CSOSN under a Simples Nacional CRT, and by the CST
    // otherwise.
    return framework::EncodeOrigemMercadoria(icms.orig) + (framework::IsSimplesNacional(crt)
                                                               ? framework::EncodeCSOSNIcms(icms.CSOSN)
                                                               : framework::EncodeCSTIcms(icms.CST));
}

namespace {

using V = TDetVeiculo;

// One vehicle fact: its set member, caption and value.
struct VehicleFact {
    V fact;
    const char* caption;
    std::string (*value)(const nfe::TveicProd&);
};

// The table's order is the print order, and VehicleText prints only the members present in the
// set.
const VehicleFact kVehicleFacts[] = {
    {V::dv_tpOp, "TIPO DA OPERAÇÃO: ", [](const nfe::TveicProd& v) { return nfe::DescribeTipoOperacao(v.tpOP); }},
    {V::dv_chassi, "CHASSI: ", [](const nfe::TveicProd& v) { return v.chassi; }},
    {V::dv_cCor, "CÓDIGO DA COR: ", [](const nfe::TveicProd& v) { return v.cCor; }},
    {V::dv_xCor, "NOME DA COR: ", [](const nfe::TveicProd& v) { return v.xCor; }},
    {V::dv_pot, "POTÊNCIA DO MOTOR: ", [](const nfe::TveicProd& v) { return v.pot; }},
    {V::dv_cilin, "CILINDRADAS: ", [](const nfe::TveicProd& v) { return v.Cilin; }},
    {V::dv_pesoL, "PESO LÍQUIDO: ", [](const nfe::TveicProd& v) { return v.pesoL; }},
    {V::dv_pesoB, "PESO BRUTO: ", [](const nfe::TveicProd& v) { return v.pesoB; }},
    {V::dv_nSerie, "NÚMERO DE SÉRIE: ", [](const nfe::TveicProd& v) { return v.nSerie; }},
    {V::dv_tpComb, "COMBUSTÍVEL: ", [](const nfe::TveicProd& v) { return nfe::DescribeTpComb(v.tpComb); }},
    {V::dv_nMotor, "NÚMERO DO MOTOR: ", [](const nfe::TveicProd& v) { return v.nMotor; }},
    {V::dv_CMT, "CAP. MÁX. TRAÇÃO: ", [](const nfe::TveicProd& v) { return v.CMT; }},
    {V::dv_dist, "DISTÂNCIA ENTRE EIXOS: ", [](const nfe::TveicProd& v) { return v.dist; }},
    {V::dv_anoMod, "ANO DO MODELO: ", [](const nfe::TveicProd& v) { return std::to_string(v.anoMod); }},
    {V::dv_anoFab, "ANO DE FABRICAÇÃO: ", [](const nfe::TveicProd& v) { return std::to_string(v.anoFab); }},
    {V::dv_tpPint, "TIPO DE PINTURA: ", [](const nfe::TveicProd& v) { return v.tpPint; }},
    {V::dv_tpVeic, "TIPO DE VEÍCULO: ", [](const nfe::TveicProd& v) { return nfe::DescribeTpVeic(v.tpVeic); }},
    {V::dv_espVeic, "ESPÉCIE DO VEÍCULO: ", [](const nfe::TveicProd& v) { return nfe::DescribeEspVeic(v.espVeic); }},
    {V::dv_VIN, "VIN (CHASSI): ", [](const nfe::TveicProd& v) { return nfe::DescribeVIN(v.VIN); }},
    {V::dv_condVeic, "CONDIÇÃO DO VEÍCULO: ",
     [](const nfe::TveicProd& v) { return nfe::DescribeCondicaoVeiculo(v.condVeic); }},
    {V::dv_cMod, "CÓDIGO MARCA MODELO: ", [](const nfe::TveicProd& v) { return v.cMod; }},
    {V::dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ",
     [](const nfe::TveicProd& v) { return nfe::DescribeCCorDENATRAN(v.cCorDENATRAN); }},
    {V::dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", [](const nfe::TveicProd& v) { return std::to_string(v.lota); }},
    {V::dv_tpRest, "RESTRIÇÃO: ", [](const nfe::TveicProd& v) { return nfe::DescribeTpRest(v.tpRest); }},
};

std::string VehicleText(const nfe::TveicProd& v, const TDetVeiculos& facts, const std::string& sep)
{
    std::string text = sep;
    for (const VehicleFact& f : kVehicleFacts)
        if (facts.Has(f.fact))
            text += f.caption + f.value(v) + (f.fact == V::dv_tpRest ? std::string("\r\n") : sep);
    return text;
}

// One lot in the medicine wording: the lot's facts joined by sep.
std::string LotText(const std::string& nLote, rtl::Currency qLote, rtl::TDateTime dFab, rtl::TDateTime dVal,
                    const TDetMedicamentos& facts, const std::string& sep)
{
    using M = TDetMedicamento;
    std::string text;
    if (facts.Has(M::dm_nLote))
        text += "LOTE: " + nLote + sep;
    if (facts.Has(M::dm_qLote))
        text += "QTD: " + rtl::FormatFloat("###,##0.000", qLote.ToDouble()) + sep;
    if (facts.Has(M::dm_dFab))
        text += "FAB: " + LocaleDateOrEmpty(dFab) + sep;
    if (facts.Has(M::dm_dVal))
        text += "VAL: " + LocaleDateOrEmpty(dVal) + sep;
    return text;
}

// The lots of layout 4.00 (rastro), one a line, then each medicine: its
// batch when it holds one (up to layout 3.10) and its maximum price.
std::string MedicineText(const nfe::TProd& p, const TDetMedicamentos& facts, const std::string& sep)
{
    using M = TDetMedicamento;
    std::string text = sep;
    for (int i = 0; i < p.rastro.Count(); ++i) {
        const auto& lot = p.rastro.ItemAt(i);
        std::string line = LotText(lot.nLote, lot.qLote, lot.dFab, lot.dVal, facts, sep);
        // Each rastro lot loses its trailing separator so that it ends with a line break alone.
        if (line.size() >= sep.size() && line.compare(line.size() - sep.size(), sep.size(), sep) == 0)
            line.resize(line.size() - sep.size());
        text += line + "\r\n";
    }
    for (int i = 0; i < p.med.Count(); ++i) {
        const auto& m = p.med.ItemAt(i);
        // A med entry prints its own batch only when it has a lot number. That batch keeps its
        // trailing separator, so the PMC follows on the same line.
        const bool batch = !m.nLote.empty();
        if (batch)
            text += LotText(m.nLote, m.qLote, m.dFab, m.dVal, facts, sep);
        const bool price = m.vPMC > rtl::Currency();
        // With the PMC fact selected, a batch without a price still gets a CR LF to end its line;
        // a price without a batch prints on a line of its own.
        if (facts.Has(M::dm_vPMC) && (batch || price))
            text += (price ? "PMC: R$" + rtl::FormatFloat("###,##0.00", m.vPMC.ToDouble()) : std::string()) + "\r\n";
    }
    return text;
}

std::string WeaponText(const nfe::TarmaCollection& arma, const TDetArmamentos& facts, const std::string& sep)
{
    using A = TDetArmamento;
    std::string text = sep;
    for (int i = 0; i < arma.Count(); ++i) {
        const auto& a = arma.ItemAt(i);
        // Without da_descr, no CR LF ends a weapon, so the next weapon's facts run on after the
        // separator.
        if (facts.Has(A::da_tpArma))
            text += "TIPO DE ARMA: " + nfe::DescribeTipoArma(a.tpArma) + sep;
        if (facts.Has(A::da_nSerie))
            text += "No. SÉRIE ARMA: " + a.nSerie + sep;
        if (facts.Has(A::da_nCano))
            text += "No. SÉRIE CANO: " + a.nCano + sep;
        if (facts.Has(A::da_descr))
            text += "DESCRIÇÃO ARMA: " + a.descr + "\r\n";
    }
    return text;
}

std::string FuelText(const nfe::TComb& c, const TDetCombustiveis& facts, const std::string& sep)
{
    using C = TDetCombustivel;
    const rtl::Currency zero;
    std::string text = sep;
    if (facts.Has(C::dc_cProdANP))
        text += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + sep;
    if (facts.Has(C::dc_CODIF) && !c.CODIF.empty())
        text += "AUTORIZAÇÃO/CODIF: " + c.CODIF + sep;
    if (facts.Has(C::dc_qTemp) && c.qTemp > zero)
        text += "QTD. FATURADA TEMP. AMBIENTE: " + rtl::FormatFloat("###,##0.0000", c.qTemp.ToDouble()) + sep;
    if (facts.Has(C::dc_UFCons))
        text += "UF DE CONSUMO: " + c.UFcons + sep;
    // The three CIDE facts print only when the CIDE base quantity is above 0.
    if (c.CIDE.qBCProd > zero) {
        if (facts.Has(C::dc_qBCProd))
            text += "BASE DE CÁLCULO CIDE: " + rtl::FormatFloat("###,##0.0000", c.CIDE.qBCProd.ToDouble()) + sep;
        if (facts.Has(C::dc_vAliqProd))
            text += "ALÍQUOTA CIDE: " + rtl::FormatFloat("###,##0.0000", c.CIDE.vAliqProd.ToDouble()) + sep;
        if (facts.Has(C::dc_vCIDE))
            text += "VALOR CIDE: " + rtl::FormatFloat("###,##0.00", c.CIDE.vCIDE.ToDouble()) + sep;
    }
    const nfe::Tencerrante& e = c.encerrante;
    // With no nozzle number, the ENCERRANTE block is skipped and the text just ends its line.
    if (e.nBico <= 0)
        return text + "\r\n";
    text += "ENCERRANTE" + sep + "BICO: " + std::to_string(e.nBico) + sep;
    // The pump prints only when above 0, while the tank and both readings always print within the
    // block.
    if (e.nBomba > 0)
        text += "BOMBA: " + std::to_string(e.nBomba) + sep;
    text += "TANQUE: " + std::to_string(e.nTanque) + sep + "NO INÍCIO: " +
            rtl::FormatFloat("###,##0.000", e.vEncIni.ToDouble()) + sep +
            "NO FINAL: " + rtl::FormatFloat("###,##0.000", e.vEncFin.ToDouble()) + "\r\n";
    return text;
}

}  // namespace

std::string ItemDescription(const nfe::TDetCollectionItem& item, const TDANFeFormSettings& settings)
{
    const std::string sep = QuebraLinha(settings.QuebraLinhaEmDetalhamentoEspecifico);
    const nfe::TProd& p = item.Prod;
    std::string text = p.xProd;
    if (!item.infAdProd.empty())
        text += sep + rtl::ReplaceAll(item.infAdProd, ";", "\r\n");
    if (settings.ImprimirDetalhamentoEspecifico) {
        // Each detail text opens with the separator; after a text that ended
        // its line, that separator would print an empty line (or a line
        // opening with " - ").
        const auto append = [&text, &sep](const std::string& detail) {
            // For example, with separator " - ", a vehicle text ending in CR LF followed by a
            // medicine text starting with " - " has that " - " dropped.
            const bool lineEnded = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
            text += lineEnded && detail.starts_with(sep) ? detail.substr(sep.size()) : detail;
        };
        if (!p.veicProd.chassi.empty())
            append(VehicleText(p.veicProd, settings.DetVeiculos, sep));
        if (p.med.Count() > 0 || p.rastro.Count() > 0)
            append(MedicineText(p, settings.DetMedicamentos, sep));
        if (p.arma.Count() > 0)
            append(WeaponText(p.arma, settings.DetArmamentos, sep));
        if (p.comb.cProdANP > 0)
            append(FuelText(p.comb, settings.DetCombustiveis, sep));
    }
    // Detail texts end with their separator or a line break: no empty last
    // line under the item.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    // Only one trailing " - " is removed, after the CR LFs are gone: "X - LOTE: 1 - " becomes "X -
    // LOTE: 1".
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, " - ") == 0)
        text.resize(text.size() - 3);
    return text;
}

std::pair<std::string, std::string> ItemAmounts(const nfe::TProd& prod, const TDANFeFormSettings& settings)
{
    const double vProd = prod.vProd.ToDouble();
    // d is the discount amount, or its percentage of vProd when the settings ask for percentages.
    const double d = ManterDesPro(settings.ImprimirDescPorc, prod.vDesc.ToDouble(), vProd);
    // Net printing needs the discount as an amount. Then the pair is (discount, vProd - vDesc);
    // otherwise it is (vProd, discount). With vProd 100 and vDesc 10, net gives discount 10 and
    // 90, while the other mode gives 100 and 10 (or 10 percent).
    const bool net = settings.ImprimirTotalLiquido && !settings.ImprimirDescPorc;
    if (net)
        return {framework::FormatDisplayNumber(",#0.00", d), Amount(prod.vProd - prod.vDesc)};
    return {Amount(prod.vProd), framework::FormatDisplayNumber(",#0.00", d)};
}

// ---- additional data ------------------------------------------------------

std::string PlaceNote(const char* caption, const nfe::TLocal& place)
{
    // A place with an empty street is left out entirely.
    if (place.xLgr.empty())
        return {};
    return caption + PlaceAddress(place) + TrataDocumento(place.CNPJCPF);
}

std::vector<std::string> AdditionalDataEntries(const nfe::TNFe& nfe, bool withPlaces)
{
    std::vector<std::string> entries;
    const nfe::TProcNFe& proc = nfe.procNFe;
    const TzorTipoEmissao tpEmis = nfe.Ide.tpEmis;
    // The authorisation protocol note appears only for these four contingency types with an
    // authorised status; SCAN and SVCSP do not get it.
    if ((tpEmis == TzorTipoEmissao::teContingencia || tpEmis == TzorTipoEmissao::teFSDA ||
         tpEmis == TzorTipoEmissao::teSVCAN || tpEmis == TzorTipoEmissao::teSVCRS) &&
        framework::IsAuthorisedStatus(proc.cStat))
        entries.push_back("PROTOCOLO DE AUTORIZAÇÃO DE USO: " + ProtocolOf(proc));
    if (!nfe.Dest.ISUF.empty())
        entries.push_back("INSCRIÇÃO SUFRAMA: " + nfe.Dest.ISUF);
    if (withPlaces)
        for (std::string place :
             {PlaceNote("LOCAL DE RETIRADA: ", nfe.Retirada), PlaceNote("LOCAL DE ENTREGA: ", nfe.Entrega)})
            if (!place.empty())
                entries.push_back(std::move(place));

    const nfe::TInfAdic& a = nfe.InfAdic;
    // more records whether infAdFisco or infCpl exist; it decides whether each non-empty list ends
    // with "; ".
    const bool more = !a.infCpl.empty() || !a.infAdFisco.empty();
    // Builds one entry in this order: infAdFisco, obsFisco, procRef, obsCont, infCpl. For
    // infAdFisco "A", one obsFisco "C: T" and infCpl "B", the trace is "A; ", then "A; C: T; ",
    // then "A; C: T; B".
    std::string text = a.infAdFisco;
    if (!a.infAdFisco.empty() && !a.infCpl.empty())
        text += "; ";
    auto list = [&](int count, auto entry) {
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? "; " : "") + entry(i);
        if (count > 0 && more)
            text += "; ";
    };
    list(a.obsFisco.Count(), [&](int i) { return a.obsFisco.ItemAt(i).xCampo + ": " + a.obsFisco.ItemAt(i).xTexto; });
    list(a.procRef.Count(), [&](int i) {
        return "PROCESSO OU ATO CONCESSÓRIO Nº: " + a.procRef.ItemAt(i).nProc +
               " - ORIGEM: " + framework::DescribeIndicadorProcesso(a.procRef.ItemAt(i).indProc);
    });
    list(a.obsCont.Count(), [&](int i) { return a.obsCont.ItemAt(i).xCampo + ": " + a.obsCont.ItemAt(i).xTexto; });
    text += a.infCpl;
    if (!text.empty())
        entries.push_back(std::move(text));
    return entries;
}

AdditionalDataSplit SplitAdditionalData(const std::vector<std::string>& entries, int lineWidth, int maxLines,
                                        int continuationWidth)
{
    AdditionalDataSplit split;
    // A negative maxLines counts as 0, which sends every entry to the continuation.
    const std::size_t room = static_cast<std::size_t>(std::max(maxLines, 0));
    std::vector<std::string> lines;
    for (const std::string& entry : entries) {
        if (split.footer.size() < room) {
            lines.clear();
            InsereLinhas(entry, lineWidth, lines);
            // The footer takes as many of the entry's lines as its remaining room allows.
            const std::size_t taken = std::min(lines.size(), room - split.footer.size());
            split.footer.insert(split.footer.end(), lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(taken));
            // The rest of the entry the footer cuts goes on in the
            // continuation, rewrapped to its width.
            if (lines.size() > taken)
                InsereLinhas(JoinWrappedLines(lines, taken), continuationWidth, split.continuation);
        } else {
            // Once the footer is full, each later entry is wrapped whole at the continuation
            // width.
            InsereLinhas(entry, continuationWidth, split.continuation);
        }
    }
    // The ";" characters stay in place during wrapping, where they end lines, and are removed from
    // every printed line only afterwards.
    for (auto* part : {&split.footer, &split.continuation})
        for (std::string& line : *part)
            line = framework::RemoveAllOccurrences(";", line);
    return split;
}

}  // namespace nfe_print
