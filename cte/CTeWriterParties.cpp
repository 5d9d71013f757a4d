// The parties (service takers, sender, shipper, receiver, recipient) with
// their addresses, the issuer, the service values and the taxes.
#include <array>
#include <span>
#include <type_traits>

#include "cte/CTeWriterContext.h"
#include "framework/Util.h"
#include "framework/codes/CodeChecks.h"
#include "framework/documents/AddressGroup.h"
#include "rtl/Strings.h"

namespace cte::writer {

using namespace framework;

namespace {

// The country code that stands for an address with no country (cPais 0). A party's CNPJ/CPF is
// written only for this country, and the issuer's address always uses it.
constexpr int kBrazil = 1058;
// Written in place of the party's name when the document's environment is homologation and the
// party's layout sets homologationName.
constexpr std::string_view kHomologationName = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// The layout of a party group: the ID of every element in that group ("" where
// the group has no such element).
struct TPartyLayout {
    // WriteParty opens the group with tag and id, and closes it with "/" + tag after the email.
    std::string_view tag, id;
    std::string_view tomaId;  // toma4 only: the taker's role
    std::string_view cnpjId, cpfId;
    std::string_view indIETomaId;  // the CT-e OS taker only
    std::string_view ieId;
    // Only rem, exped and receb set this, so their IE element appears even when the written IE is
    // blank.
    bool ieAlways;  // else only when the IE is not blank
    std::string_view xNomeId, xFantId, foneId, isufId;
    std::string_view addressTag;
    // For kRem (119), xLgr gets #120, xPais #129 (offset 10), and the email's own ID follows as
    // #130.
    int addressId;  // the elements follow from addressId + 1
    std::string_view emailId;
    bool homologationName;  // the name is replaced in the homologation environment
};

// Only toma4 carries a tomaId. It, the OS taker and rem are the only layouts with an xFant ID.
// Only dest has an ISUF ID.
constexpr TPartyLayout kToma4{"toma4", "#037", "#038", "#039", "#040", "", "#041", false, "#042", "#043", "#044", "",
                              "enderToma", 45, "#056", false};
constexpr TPartyLayout kTomaOS{"toma", "#063", "", "#064", "#065", "#066", "#067", false, "#068", "#069", "#070", "",
                               "enderToma", 71, "#082", false};
constexpr TPartyLayout kRem{"rem", "#112", "", "#113", "#114", "", "#115", true, "#116", "#117", "#118", "",
                            "enderReme", 119, "#130", true};
constexpr TPartyLayout kExped{"exped", "#142", "", "#143", "#144", "", "#145", true, "#146", "", "#147", "",
                              "enderExped", 148, "#159", true};
constexpr TPartyLayout kReceb{"receb", "#160", "", "#161", "#162", "", "#163", true, "#164", "", "#165", "",
                              "enderReceb", 166, "#177", true};
constexpr TPartyLayout kDest{"dest", "#178", "", "#179", "#180", "", "#181", false, "#182", "", "#183", "#184",
                             "enderDest", 185, "#196", true};

// A party's values, whatever its record.
struct TPartyValues {
    const std::string& CNPJCPF;
    const std::string& IE;
    const std::string& xNome;
    const std::string* xFant;
    const std::string& fone;
    const std::string* ISUF;
    TEndereco& address;
    const std::string& email;
    std::string toma;        // toma4: the role's code
    std::string indIEToma;   // CT-e OS taker: the indicator's code
};

// The address elements, as offsets from the group's ID.
struct TAddressRowTemplate {
    TAddressPart part;
    int offset;
    std::string_view tag;
    K kind;
    int minSize, maxSize, occurrence;
    std::string_view description;
};
constexpr std::array<TAddressRowTemplate, 11> kAddressRows{{
    {TAddressPart::xLgr, 1, "xLgr", K::vkText, 2, 255, 1, "Logradouro"},
    {TAddressPart::nro, 2, "nro", K::vkText, 1, 60, 1, "Número"},
    {TAddressPart::xCpl, 3, "xCpl", K::vkText, 1, 60, 0, "Complemento (Endereço)"},
    {TAddressPart::xBairro, 4, "xBairro", K::vkText, 2, 60, 1, "Bairro"},
    {TAddressPart::cMun, 5, "cMun", K::vkInteger, 7, 7, 1, "Código do Município"},
    {TAddressPart::xMun, 6, "xMun", K::vkText, 2, 60, 1, "Nome do Município"},
    {TAddressPart::CEP, 7, "CEP", K::vkInteger, 8, 8, 0, "CEP"},
    {TAddressPart::UF, 8, "UF", K::vkText, 2, 2, 1, "Sigla da UF"},
    {TAddressPart::cPais, 9, "cPais", K::vkInteger, 4, 4, 0, "Código do País"},
    {TAddressPart::xPais, 10, "xPais", K::vkText, 2, 60, 0, "Nome do País"},
    {TAddressPart::fone, 9, "fone", K::vkText, 7, 12, 0, "Telefone"},  // the issuer's, in place of the country
}};

// The rows of one address group, with their IDs.
class TAddressRows {
public:
    // Each row's ID is "#" plus groupId + offset, zero-filled to three digits. For the issuer
    // (102), xLgr becomes #103 and fone #111. The IDs are kept in ids_ beside the rows. xLgrMax
    // replaces only xLgr's maximum size. parts may hold at most 11 entries, the size of both
    // arrays.
    TAddressRows(int groupId, std::span<const TAddressPart> parts, int xLgrMax) {
        for (TAddressPart part : parts) {
            const TAddressRowTemplate& t = kAddressRows[static_cast<std::size_t>(part)];
            ids_[count_] = "#" + FormatIntZeroFilled(3, groupId + t.offset);
            rows_[count_] = {part, {t.tag, ids_[count_], t.kind, t.minSize,
                                    part == TAddressPart::xLgr ? xLgrMax : t.maxSize, t.occurrence,
                                    t.description}};
            ++count_;
        }
    }
    // Only the first count_ rows, in the order the parts were given.
    std::span<const TAddressRow> Rows() const { return {rows_.data(), count_}; }

private:
    std::array<std::string, 11> ids_;
    std::array<TAddressRow, 11> rows_{};
    std::size_t count_ = 0;
};

// A party's address: every part but the issuer's fone, in writing order.
constexpr std::array<TAddressPart, 10> kPartyAddress{
    TAddressPart::xLgr, TAddressPart::nro, TAddressPart::xCpl, TAddressPart::xBairro, TAddressPart::cMun,
    TAddressPart::xMun, TAddressPart::CEP, TAddressPart::UF, TAddressPart::cPais, TAddressPart::xPais};
// The issuer's address ends with fone and has no cPais or xPais.
constexpr std::array<TAddressPart, 9> kIssuerAddress{
    TAddressPart::xLgr, TAddressPart::nro, TAddressPart::xCpl, TAddressPart::xBairro, TAddressPart::cMun,
    TAddressPart::xMun, TAddressPart::CEP, TAddressPart::UF, TAddressPart::fone};

// Declared here so the TWriterRun members below can call it; it is defined after them.
void WriteParty(TWriterRun& run, const TPartyLayout& layout, TPartyValues v);

// A party's IE as it is written: "ISENTO" as it stands, any other text as its
// digits.
std::string WrittenIE(const std::string& ie) {
    // The comparison trims, but "ISENTO" is returned untrimmed. Anything else keeps only its
    // digits, so "12.345-6" becomes "123456" and "ABC" becomes "".
    return rtl::TrimView(ie) == "ISENTO" ? ie : ExtractDigits(ie);
}

// A taker is written in full when what would be written of it says who it
// is: its number, its IE or its name (an IE without digits writes nothing).
bool TakerGiven(const std::string& cnpjCpf, const std::string& ie, const std::string& name) {
    // A taker whose IE is only letters, such as "ABC", does not count as given by that IE.
    return !IsBlank(cnpjCpf) || !IsBlank(WrittenIE(ie)) || !IsBlank(name);
}

}  // namespace

// Written by the run through WriteParty (a free function keeps the layout
// table next to the one routine that reads it).
void TWriterRun::ServiceTaker() {
    TToma4& t = m.ide.toma4;
    // One taker group only: the full taker when it is given, its role otherwise.
    if (TakerGiven(t.CNPJCPF, t.IE, t.xNome)) {
        WriteParty(*this, kToma4,
                   {t.CNPJCPF, t.IE, t.xNome, &t.xFant, t.fone, nullptr, t.enderToma, t.email,
                    EncodeTomador(t.toma), ""});
        return;
    }
    // The role group's name depends on the layout version (v300).
    const std::string_view tag = v300 ? "toma3" : "toma03";
    Open(tag, "#035");
    // The role comes from ide.toma03, not from toma4's own role field.
    Field({"toma", "#036", K::vkText, 1, 1, 1, "Tomador do Serviço"}, EncodeTomador(m.ide.toma03.Toma));
    Close(tag);
}

void TWriterRun::ServiceTakerOS() {
    TToma& t = m.toma;
    // Unlike ServiceTaker, there is no fallback group: a taker that is not given writes nothing.
    if (!TakerGiven(t.CNPJCPF, t.IE, t.xNome)) return;
    WriteParty(*this, kTomaOS,
               {t.CNPJCPF, t.IE, t.xNome, &t.xFant, t.fone, nullptr, t.enderToma, t.email, "",
                EncodeIndIEDest(t.indIEToma)});
}

void TWriterRun::Parties() {
    // A party counts as present by its number or name alone. Its IE is not enough, unlike a
    // taker's.
    const auto present = [](const std::string& cnpjCpf, const std::string& name) {
        return !IsBlank(cnpjCpf) || !IsBlank(name);
    };
    // The parties are written in the order rem, exped, receb, dest. Only rem passes a trade name,
    // and only dest passes an ISUF.
    if (TRem& p = m.rem; present(p.CNPJCPF, p.xNome))
        WriteParty(*this, kRem, {p.CNPJCPF, p.IE, p.xNome, &p.xFant, p.fone, nullptr, p.enderReme, p.email, "", ""});
    if (TExped& p = m.exped; present(p.CNPJCPF, p.xNome))
        WriteParty(*this, kExped, {p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, nullptr, p.enderExped, p.email, "", ""});
    if (TReceb& p = m.receb; present(p.CNPJCPF, p.xNome))
        WriteParty(*this, kReceb, {p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, nullptr, p.enderReceb, p.email, "", ""});
    if (TDest& p = m.dest; present(p.CNPJCPF, p.xNome))
        WriteParty(*this, kDest, {p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, &p.ISUF, p.enderDest, p.email, "", ""});
}

namespace {

// Elements are written in a fixed order: the role, CNPJ/CPF, the IE indicator, IE, name, trade
// name, phone, ISUF, the address group, then email. Layout IDs that are empty skip their element.
void WriteParty(TWriterRun& run, const TPartyLayout& l, TPartyValues v) {
    TGerador& g = run.g;
    const TCTeW& w = run.w;
    g.WriteGroupTag(l.tag, l.id);
    if (!l.tomaId.empty())
        WriteTableField(g, {"toma", l.tomaId, K::vkText, 1, 1, 1, "Tomador do Serviço"}, v.toma);
    // Because address is a reference, a blank country is set to kBrazil in the caller's record as
    // well as here.
    if (v.address.cPais == 0) v.address.cPais = kBrazil;
    // Outside Brazil the party's own number is not written; a CNPJ of fourteen zeros stands in its
    // place.
    if (v.address.cPais == kBrazil)
        g.WriteCnpjCpfField(l.cnpjId, l.cpfId, v.CNPJCPF, true, true);
    else
        WriteTableField(g, {"CNPJ", l.cnpjId, K::vkText, 0, 14, 1, "CNPJ(MF)"}, "00000000000000");
    // Layout 3.00 holds the CT-e OS taker's indicator in ide only.
    if (!l.indIETomaId.empty() && !run.v300)
        WriteTableField(g, {"indIEToma", l.indIETomaId, K::vkText, 1, 1, 1, "Indicador de I.E. do tomador"},
                        v.indIEToma);

    // A copy of the address. The trailing "" fills the fone slot, which party addresses never
    // write.
    TAddressValues a{v.address.xLgr, v.address.nro, v.address.xCpl, v.address.xBairro, v.address.cMun,
                     v.address.xMun, v.address.CEP, v.address.UF, v.address.cPais, v.address.xPais, ""};
    // This must run before the IE check below, which validates against the adjusted a.UF rather
    // than the record's UF.
    w.AdjustAddressForCountry(a.cMun, a.xMun, a.UF, a.cPais);

    // With ieAlways the IE element is written even when blank. A blank IE is never checked, even
    // when ValidarInscricoes is on.
    if (const std::string ie = WrittenIE(v.IE); l.ieAlways || !IsBlank(ie)) {
        const TWriterField field{"IE", l.ieId, K::vkText, 0, 14, 1, "Inscrição Estadual"};
        WriteTableField(g, field, ie);
        if (run.o.ValidarInscricoes && !IsBlank(ie) && !IsValidStateRegistration(ie, a.UF))
            AddFieldAlert(g, field, kInvalidContent);
    }
    // Takers never get the homologation name, because their layouts leave homologationName false.
    const bool homologation = l.homologationName && run.m.ide.tpAmb == TzorTipoAmbiente::taHomologacao;
    WriteTableField(g, {"xNome", l.xNomeId, K::vkText, 2, 60, 1, "Razão Social ou Nome"},
                    homologation ? std::string(kHomologationName) : v.xNome);
    if (!l.xFantId.empty() && v.xFant)
        WriteTableField(g, {"xFant", l.xFantId, K::vkText, 2, 60, 0, "Nome de Fantasia"}, *v.xFant);
    // Only the phone's digits are written, so "(11) 5555-1234" becomes "11555512341"-style digit
    // text with the punctuation dropped.
    WriteTableField(g, {"fone", l.foneId, K::vkText, 7, 12, 0, "Telefone"}, ExtractDigits(v.fone));
    if (!l.isufId.empty() && v.ISUF) {
        const TWriterField field{"ISUF", l.isufId, K::vkText, 8, 9, 0, "Inscrição na SUFRAMA"};
        WriteTableField(g, field, *v.ISUF);
        if (run.o.ValidarInscricoes && !IsBlank(*v.ISUF) && !IsValidSuframaCode(*v.ISUF))
            AddFieldAlert(g, field, kInvalidContent);
    }
    // The address group's ID is addressId itself, e.g. "#185" for dest, and its elements start one
    // above it.
    g.WriteGroupTag(l.addressTag, "#" + FormatIntZeroFilled(3, l.addressId));
    // Party addresses allow up to 255 characters in xLgr; the issuer's allows 60. The temporary
    // TAddressRows lives until the call returns.
    WriteAddressElements(g, TAddressRows(l.addressId, kPartyAddress, 255).Rows(), a, w.Opcoes.AjustarTagNro);
    g.WriteGroupTag("/" + std::string(l.addressTag));
    WriteTableField(g, {"email", l.emailId, K::vkText, 1, 60, 0, "Endereço de Email"}, v.email);
    g.WriteGroupTag("/" + std::string(l.tag));
}

}  // namespace

void TWriterRun::Emit() {
    // The issuer's CNPJ is always written for Brazil, whatever its address holds.
    const TEmit& e = m.Emit;
    Open("emit", "#097");
    g.WriteCnpjForCountry("#098", e.CNPJ, kBrazil, true);
    // The IE is checked against the record's UF, not against the adjusted copy built below.
    StateRegistrationField({"IE", "#099", K::vkText, 2, 14, 1, "Inscrição Estadual"}, e.IE, e.enderEmit.UF, false);
    Field({"xNome", "#100", K::vkText, 2, 60, 1, "Razão Social ou Nome"}, e.xNome);
    Field({"xFant", "#101", K::vkText, 2, 60, 0, "Nome de Fantasia"}, e.xFant);
    const TEnderEmit& d = e.enderEmit;
    // The country is fixed to kBrazil and xPais is blank. The phone travels in the fone slot,
    // which kIssuerAddress writes in the country's place.
    TAddressValues a{d.xLgr, d.nro, d.xCpl, d.xBairro, d.cMun, d.xMun, d.CEP, d.UF, kBrazil, "", d.fone};
    w.AdjustAddressForCountry(a.cMun, a.xMun, a.UF, kBrazil);
    Open("enderEmit", "#102");
    // With group 102 the rows run from xLgr #103 to UF #110, then fone #111.
    WriteAddressElements(g, TAddressRows(102, kIssuerAddress, 60).Rows(), a, o.AjustarTagNro);
    Close("enderEmit");
    Close("emit");
}

void TWriterRun::VPrest() {
    Open("vPrest", "#208");
    // Both totals are written for every document. Only the components below may be skipped.
    Field({"vTPrest", "#209", K::vkDecimal2, 1, 15, 1, "Valor total da prestação do serviço"}, m.vPrest.vTPrest);
    Field({"vRec", "#210", K::vkDecimal2, 1, 15, 1, "Valor a Receber"}, m.vPrest.vRec);
    for (const auto& comp : m.vPrest.Comp) {
        // A component whose name is written empty (none of its characters
        // is one the writer writes) or whose value is written as 0.00 reads
        // back as none; the layout requires a name.
        if (IsBlank(g.CleanText(comp.xNome)) || WritesAsZero(K::vkDecimal2, comp.vComp.ToDouble())) continue;
        Open("Comp", "#211");
        Field({"xNome", "#212", K::vkText, 1, 15, 1, "Nome do Componente"}, comp.xNome);
        Field({"vComp", "#213", K::vkDecimal2, 1, 15, 1, "Valor do Componente"}, comp.vComp);
        Close("Comp");
    }
    Close("vPrest");
}

// ---- Taxes ---------------------------------------------------------------------

namespace {

using rtl::Currency;

// Shared descriptions. Several ICMS and ICMSUFFim rows use the same text for different tags.
constexpr std::string_view dBC = "Valor da BC do ICMS";
constexpr std::string_view dAliq = "Alíquota do imposto";
constexpr std::string_view dICMS = "Valor do ICMS";
constexpr std::string_view dRed = "Percentual da Redução de BC";
constexpr std::string_view dCred = "Valor do Crédito outorgado/presumido";

// An amount or rate of an ICMS group; `optional` ones are left out at 0.
template <class T>
struct TIcmsRow {
    TWriterField field;
    Currency T::*member;
    bool optional = false;
};

// Amounts allow up to 15 characters and rates up to 5, both with two decimals and both required.
constexpr TWriterField Amount(std::string_view tag, std::string_view id, std::string_view description) {
    return {tag, id, K::vkDecimal2, 1, 15, 1, description};
}
constexpr TWriterField Rate(std::string_view tag, std::string_view id, std::string_view description) {
    return {tag, id, K::vkDecimal2, 1, 5, 1, description};
}

// Each table lists its rows in the order they are written, after the group's CST.
constexpr TIcmsRow<TCST00> kIcms00[] = {{Amount("vBC", "#218", dBC), &TCST00::vBC},
                                        {Rate("pICMS", "#219", dAliq), &TCST00::pICMS},
                                        {Amount("vICMS", "#220", dICMS), &TCST00::vICMS}};
constexpr TIcmsRow<TCST20> kIcms20[] = {{Rate("pRedBC", "#223", dRed), &TCST20::pRedBC},
                                        {Amount("vBC", "#224", dBC), &TCST20::vBC},
                                        {Rate("pICMS", "#225", dAliq), &TCST20::pICMS},
                                        {Amount("vICMS", "#226", dICMS), &TCST20::vICMS}};
constexpr TIcmsRow<TCST60> kIcms60[] = {{Amount("vBCSTRet", "#231", dBC), &TCST60::vBCSTRet},
                                        {Amount("vICMSSTRet", "#232", dICMS), &TCST60::vICMSSTRet},
                                        {Rate("pICMSSTRet", "#233", dAliq), &TCST60::pICMSSTRet},
                                        {Amount("vCred", "#234", dCred), &TCST60::vCred, true}};
constexpr TIcmsRow<TCST90> kIcms90[] = {{Rate("pRedBC", "#237", dRed), &TCST90::pRedBC, true},
                                        {Amount("vBC", "#238", dBC), &TCST90::vBC},
                                        {Rate("pICMS", "#239", dAliq), &TCST90::pICMS},
                                        {Amount("vICMS", "#240", dICMS), &TCST90::vICMS},
                                        {Amount("vCred", "#241", dCred), &TCST90::vCred, true}};
constexpr TIcmsRow<TICMSOutraUF> kIcmsOutraUF[] = {
    {Rate("pRedBCOutraUF", "#244", dRed), &TICMSOutraUF::pRedBCOutraUF, true},
    {Amount("vBCOutraUF", "#245", dBC), &TICMSOutraUF::vBCOutraUF},
    {Rate("pICMSOutraUF", "#246", dAliq), &TICMSOutraUF::pICMSOutraUF},
    {Amount("vICMSOutraUF", "#247", dICMS), &TICMSOutraUF::vICMSOutraUF}};

// type_identity_t keeps rows out of template deduction, so T comes from group alone. The
// fixed-size tables then convert to the span, and {} gives an empty span. With {}, as for ICMS45,
// only the CST is written inside the group.
template <class T>
void WriteIcmsGroup(TGerador& g, std::string_view tag, std::string_view id, std::string_view cstId,
                    const T& group, std::type_identity_t<std::span<const TIcmsRow<T>>> rows) {
    g.WriteGroupTag(tag, id);
    WriteTableField(g, {"CST", cstId, K::vkText, 2, 2, 1, "Código da situação tributária"},
                    EncodeCSTIcms(group.CST));
    for (const TIcmsRow<T>& row : rows)
        if (!row.optional || group.*(row.member) > Currency()) WriteTableField(g, row.field, group.*(row.member));
    g.WriteGroupTag("/" + std::string(tag));
}

using TUFFimRow = TMemberRow<TICMSUFFim, Currency>;
// Every row's ID here is "#". Rows are written in this order, and pICMSInterPart is the one layout
// 3.00 drops.
constexpr TUFFimRow kUFFim[] = {
    {{"vBCUFFim", "#", K::vkDecimal2, 1, 15, 1, dBC}, &TICMSUFFim::vBCUFFim},
    {{"pFCPUFFim", "#", K::vkDecimal2, 1, 5, 1, dAliq}, &TICMSUFFim::pFCPUFFim},
    {{"pICMSUFFim", "#", K::vkDecimal2, 1, 5, 1, dAliq}, &TICMSUFFim::pICMSUFFim},
    {{"pICMSInter", "#", K::vkDecimal2, 1, 5, 1, dAliq}, &TICMSUFFim::pICMSInter},
    {{"pICMSInterPart", "#", K::vkDecimal2, 1, 5, 1, dAliq}, &TICMSUFFim::pICMSInterPart},
    {{"vFCPUFFim", "#", K::vkDecimal2, 1, 15, 1, dAliq}, &TICMSUFFim::vFCPUFFim},
    {{"vICMSUFFim", "#", K::vkDecimal2, 1, 15, 1, dICMS}, &TICMSUFFim::vICMSUFFim},
    {{"vICMSUFIni", "#", K::vkDecimal2, 1, 15, 1, dICMS}, &TICMSUFFim::vICMSUFIni}};

using TTribFedRow = TMemberRow<TinfTribFed, Currency>;
// All five rows have an occurrence of 0.
constexpr TTribFedRow kTribFed[] = {
    {{"vPIS", "#", K::vkDecimal2, 1, 15, 0, "Valor do PIS"}, &TinfTribFed::vPIS},
    {{"vCOFINS", "#", K::vkDecimal2, 1, 15, 0, "Valor do COFINS"}, &TinfTribFed::vCOFINS},
    {{"vIR", "#", K::vkDecimal2, 1, 15, 0, "Valor do IR"}, &TinfTribFed::vIR},
    {{"vINSS", "#", K::vkDecimal2, 1, 15, 0, "Valor do INSS"}, &TinfTribFed::vINSS},
    {{"vCSLL", "#", K::vkDecimal2, 1, 15, 0, "Valor do CSLL"}, &TinfTribFed::vCSLL}};

}  // namespace

void TWriterRun::Icms() {
    const TICMS& icms = m.imp.ICMS;
    using enum framework::TzorCSTIcms;
    const TzorCSTIcms cst = icms.SituTrib;
    // Only these nine situations have a group. The switch below is reached only for them, so its
    // default handles cstICMSSN alone.
    if (cst != cst00 && cst != cst20 && cst != cst40 && cst != cst41 && cst != cst51 && cst != cst60 &&
        cst != cst90 && cst != cstICMSOutraUF && cst != cstICMSSN) {
        // No group of the layout holds this situation: say so rather than
        // write an ICMS group without content.
        g.AddAlert("#215", "ICMS", "Informações relativas ao ICMS",
                   "Situação tributária sem grupo no leiaute do CT-e [" + EncodeCSTIcms(cst) + "]");
        return;
    }
    Open("ICMS", "#215");
    switch (cst) {
        case cst00: WriteIcmsGroup(g, "ICMS00", "#216", "#217", icms.ICMS00, kIcms00); break;
        case cst20: WriteIcmsGroup(g, "ICMS20", "#221", "#222", icms.ICMS20, kIcms20); break;
        case cst40:
        case cst41:
        // The situations 40, 41 and 51 share ICMS45, which holds only the CST.
        case cst51: WriteIcmsGroup(g, "ICMS45", "#227", "#228", icms.ICMS45, {}); break;
        case cst60: WriteIcmsGroup(g, "ICMS60", "#229", "#230", icms.ICMS60, kIcms60); break;
        case cst90: WriteIcmsGroup(g, "ICMS90", "#235", "#236", icms.ICMS90, kIcms90); break;
        case cstICMSOutraUF:
            WriteIcmsGroup(g, "ICMSOutraUF", "#242", "#243", icms.ICMSOutraUF, kIcmsOutraUF);
            break;
        default:
            // The CST element written here shares the group's ID, #248.
            Open("ICMSSN", "#248");
            // Layout 3.00 states the situation of the Simples Nacional: always 90.
            if (v300) Field({"CST", "#248", K::vkText, 2, 2, 1, "Código da situação tributária"}, "90");
            Field({"indSN", "#249", K::vkInteger, 1, 1, 1, "Indicador de Simples Nacional"}, icms.ICMSSN.indSN);
            Close("ICMSSN");
            break;
    }
    Close("ICMS");
}

void TWriterRun::Imp() {
    const TImp& imp = m.imp;
    // Inside imp the order is: ICMS, vTotTrib, infAdFisco, ICMSUFFim, then infTribFed.
    Open("imp", "#214");
    Icms();
    Field({"vTotTrib", "#250", K::vkDecimal2, 1, 15, 0, "Valor do Componente"}, imp.vTotTrib);
    Field({"infAdFisco", "#251", K::vkText, 1, 2000, 0, "Informações adicionais de interesse do Fisco"},
          imp.infAdFisco);
    const TICMSUFFim& fim = imp.ICMSUFFim;
    // Layout 3.00 has no pICMSInterPart: there the group is written when it
    // holds any value, without that element.
    bool anyValue = false;
    // All eight rows are scanned, pICMSInterPart included. So under 3.00 a group whose only
    // nonzero value is pICMSInterPart still opens and writes the other seven values, all as zero.
    for (const TUFFimRow& row : kUFFim) anyValue = anyValue || fim.*(row.member) != Currency();
    // Outside 3.00 the group is written, with all eight elements, only when pICMSInterPart is
    // nonzero.
    if (v300 ? anyValue : fim.pICMSInterPart != Currency()) {
        Open("ICMSUFFim", "#248a");
        for (const TUFFimRow& row : kUFFim)
            if (!v300 || row.member != &TICMSUFFim::pICMSInterPart) Field(row.field, fim.*(row.member));
        Close("ICMSUFFim");
    }
    // Federal taxes are written only for layout 3.00 and model 67.
    if (v300 && model67) {
        Open("infTribFed", "#125");
        WriteMemberRows<TinfTribFed, Currency>(g, kTribFed, imp.infTribFed);
        Close("infTribFed");
    }
    Close("imp");
}

}  // namespace cte::writer
