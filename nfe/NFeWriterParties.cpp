// The party groups of the NF-e writer: emit, avulsa, dest, retirada, entrega
// and autXML, in the order the reader reads them.
#include "framework/Util.h"
#include "framework/codes/CodeChecks.h"
#include "framework/codes/UfCodes.h"
#include "framework/documents/AddressGroup.h"
#include "nfe/NFeWriter.h"
#include "nfe/NFeWriterFields.h"
#include "rtl/Strings.h"

namespace nfe {

using namespace framework;
using writer::TField;
using K = TXmlValueKind;

namespace {

// Written as the recipient's xNome whenever tpAmb is homologação, in place of the name held in the
// record.
constexpr std::string_view kHomologationName = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// The street part that the addresses and the places share.
struct TStreetFields {
    // The seven parts in the order they are written. WriteStreet pairs each one with its
    // TAddressPart, so this order is the order of the XML.
    TField xLgr, nro, xCpl, xBairro, cMun, xMun, UF;
};

// The fields of the issuer's and the recipient's addresses.
struct TAddressFields {
    TStreetFields street;
    // Each TField reads as tag, ID, value kind, minimum size, maximum size, occurrence (1
    // required, 0 optional) and description.
    TField CEP, cPais, xPais, fone;
};

// The issuer's address in the C IDs. Unlike the recipient's, its CEP is required, its xBairro
// needs at least 2 characters, and its cPais is an integer of exactly 4 digits.
constexpr TAddressFields kEnderEmit{
    {{"xLgr", "C06", K::vkText, 2, 60, 1, "Logradouro"},
    {"nro", "C07", K::vkText, 1, 60, 1, "Número"},
    {"xCpl", "C08", K::vkText, 1, 60, 0, "Complemento (Endereço)"},
    {"xBairro", "C09", K::vkText, 2, 60, 1, "Bairro"},
    {"cMun", "C10", K::vkInteger, 1, 7, 1, "Código do Município"},
    {"xMun", "C11", K::vkText, 2, 60, 1, "Nome do Município"},
    {"UF", "C12", K::vkText, 2, 2, 1, "Sigla da UF"}},
    {"CEP", "C13", K::vkInteger, 8, 8, 1, "CEP"},
    {"cPais", "C14", K::vkInteger, 4, 4, 0, "Código do País"},
    {"xPais", "C15", K::vkText, 1, 60, 0, "Nome do País"},
    {"fone", "C16", K::vkText, 6, 14, 0, "Telefone"},
};

// The recipient's address in the E IDs. Here cPais is text of 1 to 4 characters, and WriteDest
// fills it with ZeroFilledWhole(4, ...) before writing.
constexpr TAddressFields kEnderDest{
    {{"xLgr", "E06", K::vkText, 2, 60, 1, "Logradouro"},
    {"nro", "E07", K::vkText, 1, 60, 1, "Número"},
    {"xCpl", "E08", K::vkText, 1, 60, 0, "Complemento (Endereço)"},
    {"xBairro", "E09", K::vkText, 1, 60, 1, "Bairro"},
    {"cMun", "E10", K::vkInteger, 1, 7, 1, "Código do Município"},
    {"xMun", "E11", K::vkText, 2, 60, 1, "Nome do Município"},
    {"UF", "E12", K::vkText, 2, 2, 1, "Sigla da UF"}},
    {"CEP", "E13", K::vkInteger, 8, 8, 0, "CEP"},
    {"cPais", "E14", K::vkText, 1, 4, 0, "Código do País"},
    {"xPais", "E15", K::vkText, 2, 60, 0, "Nome do País"},
    {"fone", "E16", K::vkText, 6, 14, 0, "Telefone"},
};

// The fields of the pick-up and delivery places.
struct TLocalFields {
    // group is both the opening tag and, behind a "/", the closing tag. groupId, cnpjId and cpfId
    // are the IDs that WriteLocal passes on.
    std::string_view group, groupId, cnpjId, cpfId;
    TStreetFields street;
};

// Pick-up place in the F IDs. kEntrega below has the same shape with G IDs.
constexpr TLocalFields kRetirada{
    "retirada", "F01", "F02", "F02a",
    {{"xLgr", "F03", K::vkText, 2, 60, 1, "Logradouro"},
    {"nro", "F04", K::vkText, 1, 60, 1, "Número"},
    {"xCpl", "F05", K::vkText, 1, 60, 0, "Complemento (Endereço)"},
    {"xBairro", "F06", K::vkText, 1, 60, 1, "Bairro"},
    {"cMun", "F07", K::vkInteger, 1, 7, 1, "Código do Município"},
    {"xMun", "F08", K::vkText, 2, 60, 1, "Nome do Município"},
    {"UF", "F09", K::vkText, 2, 2, 1, "Sigla da UF"}},
};

constexpr TLocalFields kEntrega{
    "entrega", "G01", "G02", "G02a",
    {{"xLgr", "G03", K::vkText, 2, 60, 1, "Logradouro"},
    {"nro", "G04", K::vkText, 1, 60, 1, "Número"},
    {"xCpl", "G05", K::vkText, 1, 60, 0, "Complemento (Endereço)"},
    {"xBairro", "G06", K::vkText, 1, 60, 1, "Bairro"},
    {"cMun", "G07", K::vkInteger, 1, 7, 1, "Código do Município"},
    {"xMun", "G08", K::vkText, 2, 60, 1, "Nome do Município"},
    {"UF", "G09", K::vkText, 2, 2, 1, "Sigla da UF"}},
};

// emit.
constexpr TField kEmitXNome{"xNome", "C03", K::vkText, 2, 60, 1, "Razão Social ou Nome"};
constexpr TField kEmitXFant{"xFant", "C04", K::vkText, 1, 60, 0, "Nome de Fantasia"};
// A minimum size of 0 lets an IE with no digits be written as an empty element. RegistrationText
// leaves only digits or "ISENTO".
constexpr TField kEmitIE{"IE", "C17", K::vkText, 0, 14, 1, "Inscrição Estadual"};
constexpr TField kEmitIEST{"IEST", "C18", K::vkText, 2, 14, 0, "Inscrição Estadual do Substituto tributário"};
constexpr TField kEmitIM{"IM", "C19", K::vkText, 1, 15, 0, "Inscrição Municipal"};
// Written only when IM is filled (see WriteEmit).
constexpr TField kEmitCNAE{"CNAE", "C20", K::vkText, 7, 7, 0, "Classificação Nacional de Atividades Econômicas"};
// Written only from layout 2.00 on, through EncodeCRT.
constexpr TField kEmitCRT{"CRT", "C21", K::vkText, 1, 1, 1, "Código de Regime Tributário"};

// avulsa.
constexpr TField kAvulsaFields[] = {
    {"CNPJ", "D02", K::vkText, 14, 14, 1, "CNPJ(MF)"},
    {"xOrgao", "D03", K::vkText, 1, 60, 1, "Orgão emitente"},
    {"matr", "D04", K::vkText, 1, 60, 1, "Matrícula do agente"},
    {"xAgente", "D05", K::vkText, 1, 60, 1, "Nome do agente"},
    {"fone", "D06", K::vkText, 6, 14, 0, "Telefone"},
    {"UF", "D07", K::vkText, 2, 2, 1, "Sigla da UF"},
    {"nDAR", "D08", K::vkText, 1, 60, 0, "Número do Documento Arrecadação de Receita"},
    {"dEmi", "D09", K::vkDate, 10, 10, 0, "Data de emissão"},
    {"vDAR", "D10", K::vkDecimal2, 1, 15, 0, "Valor total constante no Documento de arrecadação de Receita"},
    {"repEmi", "D11", K::vkText, 1, 60, 1, "Repartição Fiscal emitente"},
    {"dPag", "D12", K::vkDate, 10, 10, 0, "Data de pagamento do Documento de Arrecadação"},
};

// dest.
constexpr TField kIdEstrangeiro{"idEstrangeiro", "E03a", K::vkText, 0, 20, 1, "Documento de Identificação do Estrangeiro"};
constexpr TField kDestXNome{"xNome", "E04", K::vkText, 2, 60, 1, "Razão Social ou Nome"};
// Written only in 3.10; before that WriteDest forces the record's indIEDest to inContribuinte.
constexpr TField kIndIEDest{"indIEDest", "E16a", K::vkText, 1, 1, 1, "Indicador da IE do Destinatário"};
constexpr TField kDestIE{"IE", "E17", K::vkText, 0, 14, 1, "Inscrição Estadual"};
constexpr TField kISUF{"ISUF", "E18", K::vkText, 8, 9, 0, "Inscrição na SUFRAMA"};
constexpr TField kDestIM{"IM", "E18a", K::vkText, 1, 15, 0, "Inscrição Municipal"};
constexpr TField kEmail{"email", "E19", K::vkText, 1, 60, 0, "Endereço de Email"};

// "ISENTO" as it stands, any other registration as its digits.
std::string RegistrationText(const std::string& ie) { return ie == "ISENTO" ? ie : ExtractDigits(ie); }

// The values of a street part (xLgr to UF), after the country adjustment.
using TStreet = TAddressValues;

// xLgr to UF, with the municipality and UF checks of every address group.
void WriteStreet(TGerador& g, const TStreetFields& f, const TStreet& v) {
    // Each row names which member of v supplies the value for its field spec, so
    // WriteAddressElements can walk the parts in one loop.
    const TAddressRow rows[] = {
        {TAddressPart::xLgr, f.xLgr}, {TAddressPart::nro, f.nro},   {TAddressPart::xCpl, f.xCpl},
        {TAddressPart::xBairro, f.xBairro}, {TAddressPart::cMun, f.cMun}, {TAddressPart::xMun, f.xMun},
        {TAddressPart::UF, f.UF},
    };
    WriteAddressElements(g, rows, v, false);  // the number is padded by StreetOf
}

// The street part of an address or place, adjusted for its country (the
// delivery place is written as it stands).
TStreet StreetOf(const TNFeW& w, const std::string& xLgr, const std::string& nro, const std::string& xCpl,
                 const std::string& xBairro, int cMun, const std::string& xMun, const std::string& uf,
                 const int* country) {
    TStreet s;
    s.xLgr = xLgr;
    // The number is cleaned and then padded under the AjustarTagNro option before any country
    // adjustment. The other parts are copied as given.
    s.nro = PadStreetNumber(w.Opcoes.AjustarTagNro, w.Gerador.CleanText(nro));  // padded as written
    s.xCpl = xCpl;
    s.xBairro = xBairro;
    s.cMun = cMun;
    s.xMun = xMun;
    s.UF = uf;
    // Only the local copy s is adjusted, so the caller's address record keeps its values. A null
    // country (the delivery place) skips the adjustment entirely.
    if (country) w.AdjustAddressForCountry(s.cMun, s.xMun, s.UF, *country);
    return s;
}

TStreet StreetOf(const TNFeW& w, const TEndereco& e) {
    // Addresses adjust by their own cPais; the pick-up place passes the issuer's country instead
    // (see WriteRetirada).
    return StreetOf(w, e.xLgr, e.nro, e.xCpl, e.xBairro, e.cMun, e.xMun, e.UF, &e.cPais);
}

}  // namespace

// Writes the emit group: CNPJ/CPF, names, enderEmit, the registrations and CRT, in the order the
// reader expects. The field lambda fixes the v310_ layout flag for every field.
void TNFeW::WriteEmit() {
    const TEmit& emit = nfe_.Emit;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    Gerador.WriteGroupTag("emit", "C01");
    Gerador.WriteCnpjCpfField("C02", "C02a", emit.CNPJCPF, true, true);
    field(kEmitXNome, emit.xNome);
    field(kEmitXFant, emit.xFant);

    const TenderEmit& ender = emit.EnderEmit;
    const TAddressFields& a = kEnderEmit;
    Gerador.WriteGroupTag("enderEmit", "C05");
    // The street is still adjusted by ender.cPais, even though cPais itself is written as a fixed
    // code below.
    WriteStreet(Gerador, a.street, StreetOf(*this, ender));
    field(a.CEP, ender.CEP);
    field(a.cPais, 1058);  // the issuer is always in Brazil
    field(a.xPais, ender.xPais);
    // Only the phone's digits are kept, so punctuation in the stored number does not count towards
    // the 6-to-14 size.
    field(a.fone, ExtractDigits(ender.fone));
    Gerador.WriteGroupTag("/enderEmit");

    // For example, "123.456.789" is written as "123456789", while "ISENTO" is written unchanged.
    field(kEmitIE, RegistrationText(emit.IE));
    // The check uses the UF derived from Ide.cUF, not the address UF. It is skipped for documents
    // issued by the tax office (peAvulsaFisco).
    if (Opcoes.ValidarInscricoes && nfe_.Ide.procEmi != TzorProcessoEmissao::peAvulsaFisco) {
        // An empty IE gets a "no value" alert; a non-empty one is checked against the UF. The
        // field itself has already been written either way.
        if (emit.IE.empty())
            Gerador.AddAlert(kEmitIE.id, kEmitIE.tag, kEmitIE.description, "Nenhum valor informado");
        else if (!IsValidStateRegistration(emit.IE, UfCodeToAbbreviation(nfe_.Ide.cUF)))
            InvalidContent(kEmitIE.id, kEmitIE.tag, kEmitIE.description);
    }
    field(kEmitIEST, emit.IEST);
    field(kEmitIM, emit.IM);
    if (!emit.IM.empty()) field(kEmitCNAE, emit.CNAE);
    if (v200_) field(kEmitCRT, EncodeCRT(emit.CRT));
    Gerador.WriteGroupTag("/emit");
}

// The avulsa group is optional and is written only when its CNPJ is not blank.
void TNFeW::WriteAvulsa() {
    const TAvulsa& av = nfe_.Avulsa;
    if (rtl::Trim(av.CNPJ).empty()) return;
    // Paired with kAvulsaFields by index, so both lists must keep the same order. The two dates go
    // through FromDateTime so they are written as dates.
    const TXmlValue values[] = {
        av.CNPJ, av.xOrgao, av.matr, av.xAgente, ExtractDigits(av.fone), av.UF, av.nDAR,
        TXmlValue::FromDateTime(av.dEmi), av.vDAR, av.repEmi, TXmlValue::FromDateTime(av.dPag),
    };
    Gerador.WriteGroupTag("avulsa", "D01");
    for (std::size_t i = 0; i < std::size(kAvulsaFields); ++i) {
        const TField& f = kAvulsaFields[i];
        writer::WriteField(Gerador, f, values[i], v310_);
        // The UF is written first and then checked. An invalid abbreviation is still in the XML,
        // with an invalid-content alert beside it.
        if (f.tag == "UF" && !IsValidUfAbbreviation(av.UF)) InvalidContent(f.id, f.tag, f.description);
    }
    Gerador.WriteGroupTag("/avulsa");
}

// Writes the dest group. It may change the record: before 3.10, indIEDest is overwritten.
void TNFeW::WriteDest() {
    TDest& dest = nfe_.Dest;
    // NF-e requires the recipient (1); NFC-e does not (0). The value is the occurrence for xNome
    // and, as a bool, the requirement for CNPJ/CPF.
    const int required = IsNFe() ? 1 : 0;
    auto field = [this](const TField& f, const TXmlValue& value, int occurrence = -1) {
        writer::WriteField(Gerador, f, value, v310_, occurrence);
    };
    Gerador.WriteGroupTag("dest", "E01");
    // The address (and with it the country) is written for an NF-e, and for
    // an NFC-e only when it has a street: a country that is not written
    // cannot make the recipient foreign, or its CNPJ/CPF would be lost.
    const bool addressWritten = IsNFe() || !dest.EnderDest.xLgr.empty();
    // A country of 0 stands for "not written" and never marks the recipient as foreign.
    const int country = addressWritten ? dest.EnderDest.cPais : 0;
    // From 3.00, a filled idEstrangeiro or any written country other than 1058 replaces CNPJ/CPF
    // with idEstrangeiro, even an empty one (its minimum size is 0). Country 1058 or 0 with an
    // empty idEstrangeiro writes the CNPJ/CPF.
    if (v300_ && (!dest.idEstrangeiro.empty() || (country != 0 && country != 1058)))
        field(kIdEstrangeiro, dest.idEstrangeiro);
    else
        Gerador.WriteCnpjCpfField("E02", "E03", dest.CNPJCPF, required == 1, true);
    field(kDestXNome, nfe_.Ide.tpAmb == TzorTipoAmbiente::taHomologacao ? std::string(kHomologationName) : dest.xNome,
          required);

    // Stays empty when no address is written, and the IE check below then gets an empty UF.
    std::string writtenUf;
    const TenderDest& ender = dest.EnderDest;
    if (addressWritten) {
        const TAddressFields& a = kEnderDest;
        const TStreet street = StreetOf(*this, ender);
        Gerador.WriteGroupTag("enderDest", "E05");
        WriteStreet(Gerador, a.street, street);
        field(a.CEP, ender.CEP);
        // cPais is left out when 0. A non-zero code is written first and only then checked, so an
        // unknown code is both written and flagged.
        if (ender.cPais != 0) {
            field(a.cPais, ZeroFilledWhole(4, ender.cPais));
            if (CheckCountryCode(ender.cPais) == 0) InvalidContent(a.cPais.id, a.cPais.tag, a.cPais.description);
        }
        field(a.xPais, ender.xPais);
        field(a.fone, ExtractDigits(ender.fone));
        Gerador.WriteGroupTag("/enderDest");
        // Taken after the country adjustment, so the IE is validated against the UF that actually
        // appears in the XML.
        writtenUf = street.UF;
    }

    // Forcing inContribuinte before 3.10 changes the caller's record, and it means the IE block
    // below always runs for older layouts.
    if (v310_) field(kIndIEDest, EncodeIndIEDest(dest.indIEDest));
    else dest.indIEDest = TzorindIEDest::inContribuinte;
    // An exempt recipient gets no IE element at all.
    if (dest.indIEDest != TzorindIEDest::inIsento) {
        // Whether the optional registration is written is decided on the
        // text written: one without digits would be an empty <IE/>, read
        // back as none.
        const std::string ie = RegistrationText(dest.IE);
        // From 3.00, an IE is written only if digits (or "ISENTO") remain: "ab" leaves "" and is
        // skipped. Before 3.00 it is always written. For NFC-e, a whitespace-only IE is skipped in
        // every version.
        if ((!ie.empty() || !v300_) && !(IsNFCe() && !dest.IE.empty() && rtl::Trim(dest.IE).empty()))
            field(kDestIE, ie);
        // Validation uses the raw text and the written UF. An empty IE and "ISENTO" are not
        // checked.
        if (Opcoes.ValidarInscricoes && !dest.IE.empty() && dest.IE != "ISENTO" &&
            !IsValidStateRegistration(dest.IE, writtenUf))
            InvalidContent(kDestIE.id, kDestIE.tag, kDestIE.description);
    }
    // Written first, then checked when validation is on and a value is present.
    field(kISUF, dest.ISUF);
    if (Opcoes.ValidarInscricoes && !dest.ISUF.empty() && !IsValidSuframaCode(dest.ISUF))
        InvalidContent(kISUF.id, kISUF.tag, kISUF.description);
    field(kDestIM, dest.IM);
    field(kEmail, dest.Email);
    Gerador.WriteGroupTag("/dest");
}

namespace {

// retirada and entrega: the same shape, with their own IDs.
void WriteLocal(TGerador& g, const TLocalFields& f, const TLocal& local, const TStreet& street) {
    // The closing tag is built from the same group name, so the opening and closing tags always
    // match.
    g.WriteGroupTag(std::string(f.group), f.groupId);
    g.WriteCnpjCpfField(f.cnpjId, f.cpfId, local.CNPJCPF, true, false);
    WriteStreet(g, f.street, street);
    g.WriteGroupTag("/" + std::string(f.group));
}

}  // namespace

void TNFeW::WriteRetirada() {
    const TRetirada& r = nfe_.Retirada;
    // Written only when the street is not blank. Its street part is adjusted by the issuer's
    // country.
    if (rtl::Trim(r.xLgr).empty()) return;
    WriteLocal(Gerador, kRetirada, r,
               StreetOf(*this, r.xLgr, r.nro, r.xCpl, r.xBairro, r.cMun, r.xMun, r.UF, &nfe_.Emit.EnderEmit.cPais));
}

void TNFeW::WriteEntrega() {
    const TEntrega& e = nfe_.Entrega;
    if (rtl::Trim(e.xLgr).empty()) return;
    // Written only when the street is not blank, with no country adjustment (null country).
    WriteLocal(Gerador, kEntrega, e, StreetOf(*this, e.xLgr, e.nro, e.xCpl, e.xBairro, e.cMun, e.xMun, e.UF, nullptr));
}

void TNFeW::WriteAutXml() {
    const TautXMLCollection& list = nfe_.autXML;
    // One autXML group per item, each with only CNPJ or CPF.
    for (int i = 0; i < list.Count(); ++i) {
        Gerador.WriteGroupTag("autXML", "G50");
        Gerador.WriteCnpjCpfField("G51", "G52", list[i].CNPJCPF, true, true);
        Gerador.WriteGroupTag("/autXML");
    }
    // Runs after every item is written, so a longer list is still written in full. OccurrenceAlert
    // gets the count and 10.
    OccurrenceAlert("G50", "autXML", "", list.Count(), 10);
}

}  // namespace nfe
