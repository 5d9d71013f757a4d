// The frame of the CT-e document, the identification with the service taker,
// the complement, the complement and annulment groups and autXML.
#include "cte/CTeWriter.h"

#include <charconv>

#include "cte/CTeWriterContext.h"
#include "framework/Util.h"
#include "framework/codes/AccessKey.h"
#include "framework/codes/CodeChecks.h"
#include "framework/codes/DocumentKey.h"
#include "framework/codes/TimeZone.h"
#include "framework/codes/UfCodes.h"
#include "framework/documents/ProtocolBlock.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace cte {

using namespace framework;
using writer::K;

namespace {
constexpr int kBrazil = 1058;
constexpr std::string_view kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
}  // namespace

TCTeW::TCTeW(TCTe& cte) : cte_(cte) {
    Gerador.PathSkipList = "|?xml version|CTe xmlns|infCTe versao|obsCont|obsFisco|";
}

// Runs the writer over the bound CT-e, then finishes the text output under infCTe.Id, which Key
// may have just rebuilt. It returns true only when the run raised no alert, so a field flagged
// invalid makes it false even though its XML was still written.
bool TCTeW::BuildXml() {
    writer::TWriterRun(*this).Run();
    Gerador.FinishTxtOutput(cte_.infCTe.Id);
    return Gerador.ListaDeAlertas.empty();
}

// Country 0 is treated like kBrazil, so an unset country keeps the given city and UF. Any other
// country replaces all three with the exterior constants before the lookup. The lookup then
// returns the name unchanged because cMun is CMUN_EXTERIOR.
void TCTeW::AdjustAddressForCountry(int& cMun, std::string& xMun, std::string& uf, int country) const {
    if (country != kBrazil && country != 0) {
        cMun = CMUN_EXTERIOR;
        xMun = XMUN_EXTERIOR;
        uf = UF_EXTERIOR;
    }
    xMun = LookUpMunicipalityName(xMun, uf, cMun);
}

// Returns the given name unchanged when normalising is off, when the code is the exterior one,
// when the UF's file is missing, or when no line yields a name. Otherwise it returns the first
// non-empty remainder of a line that contains the code's digits.
std::string TCTeW::LookUpMunicipalityName(const std::string& name, const std::string& uf, int cMun) const {
    if (!Opcoes.NormatizarMunicipios || cMun == CMUN_EXTERIOR) return name;
    const std::string path = Opcoes.PathArquivoMunicipios + "MunIBGE-UF" +
                             std::to_string(UfAbbreviationToCode(uf)) + ".txt";
    if (!rtl::FileExists(path)) return name;
    const std::string code = std::to_string(cMun);
    const std::string text = rtl::ReadFileBytes(path);
    std::size_t start = 0;
    // For example, with cMun 1234567 and the line "1234567 Someplace", erasing the code and
    // trimming gives "Someplace".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text, so it is still searched.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const std::size_t at = line.find(code);
        if (at != std::string::npos) {
            line.erase(at, code.size());
            std::string result = rtl::Trim(line);
            // A line holding only the code leaves an empty remainder, and the scan goes on to the
            // next line instead of returning it.
            if (!result.empty()) return result;
        }
        start = end + 1;
    }
    return name;
}

namespace writer {

// Whitespace-only text counts as blank, so optional groups and signature checks treat "  " the
// same as an empty string.
bool IsBlank(std::string_view text) { return rtl::TrimView(text).empty(); }

// Binds the writer's generator, model and options for a single run. The layout flags and model67
// are fixed here, before any group is written.
TWriterRun::TWriterRun(TCTeW& writer)
    : w(writer), g(writer.Gerador), m(writer.CTe()), o(writer.Opcoes) {
    // Two layouts, by the rule the reader reads by: 3.00 for 3.00 and every
    // later version, 2.00 below it (a model without a version included). A
    // version written as another one says so.
    const double versao = m.infCTe.versao;
    v300 = IsLayout3OrLater(versao);
    v200 = !v300;
    w.VersaoDF = v300 ? TVersaoCTe::ve300 : TVersaoCTe::ve200;
    const std::string written = v300 ? "3.00" : "2.00";
    versaoAttribute = "versao=\"" + written + "\"";
    const std::string held = m.infCTe.VersaoStr();
    // held has the form versao="X", so substr(8, size - 9) drops the 8-character prefix and the
    // closing quote. For example, versao="2.00" has 13 characters and gives substr(8, 4) = "2.00".
    // A versao of zero or below skips the alert.
    if (versao > 0 && held != versaoAttribute)
        g.AddAlert("#001", "versao", "Versão do leiaute",
                   "Versão " + held.substr(8, held.size() - 9) + " do leiaute gravada na versão " + written);
    // A document read keeps its root (our collection reads a <CTe> only);
    // a model of another number under it is reported at its mod.
    const std::string& root = m.infCTe.root;
    model67 = root.empty() ? m.ide.modelo == 67 : root == "CTeOS";
}

// Closing tags are written by prefixing a slash to the name, so "infCte" becomes "/infCte".
void TWriterRun::Close(std::string_view tag) { g.WriteGroupTag(std::string("/").append(tag)); }

// Only the digits of the key are written. A key with no digits is written empty and raises no
// validity alert; any other key must pass the access-key check.
void TWriterRun::KeyField(const TWriterField& f, std::string_view key, std::string_view alertDescription) {
    const std::string digits = ExtractDigits(key);
    Field(f, digits);
    if (!digits.empty() && !IsValidAccessKey(digits)) Invalid(f, alertDescription);
}

void TWriterRun::UfField(const TWriterField& f, std::string_view uf, std::string_view alertDescription) {
    Field(f, uf);
    if (!IsValidUfAbbreviation(uf)) Invalid(f, alertDescription);
}

void TWriterRun::StateRegistrationField(const TWriterField& f, std::string_view ie, std::string_view uf,
                                        bool allowExempt) {
    // Exemption is recognised on the trimmed text, but the untrimmed original is what gets
    // written.
    const bool exempt = rtl::TrimView(ie) == "ISENTO";
    TWriterField row = f;
    std::string value;
    // An exempt value drops the field's minimum size to 0, so the text "ISENTO" is not held to the
    // digit length of a real registration.
    if (allowExempt && exempt) {
        row.minSize = 0;
        value = std::string(ie);
    } else {
        value = ExtractDigits(ie);
    }
    Field(row, value);
    // The state-registration check runs only when ValidarInscricoes is on and something was
    // written. Blank values and options-off skip it.
    if (o.ValidarInscricoes && !IsBlank(value) && !IsValidStateRegistration(value, uf)) Invalid(row);
}

void TWriterRun::SuframaField(const TWriterField& f, std::string_view code) {
    Field(f, code);
    if (o.ValidarInscricoes && !IsBlank(code) && !IsValidSuframaCode(code)) Invalid(f);
}

void TWriterRun::RntrcField(std::string_view id, std::string_view rntrc) {
    constexpr std::string_view description = "Registro Nacional de Transportadores Rodoviários de Carga";
    // The exact text ISENTO is written as-is with size 6. Any other value is reduced to digits and
    // must be exactly 8 long.
    if (rntrc == "ISENTO") Field({"RNTRC", id, K::vkText, 6, 6, 1, description}, rntrc);
    else Field({"RNTRC", id, K::vkText, 8, 8, 1, description}, ExtractDigits(rntrc));
}

void TWriterRun::DateTimeField(std::string_view id, std::string_view tag, rtl::TDateTime value,
                               std::string_view description) {
    // Layout 3.00 writes text with the emitter UF's UTC offset at that instant. Its size of 25
    // leaves six characters beyond the 19 of the 2.00 date-time form.
    if (v300) {
        const std::string text =
            FormatXmlDateTime(value) + UtcOffsetForUf(UfCodeToAbbreviation(m.ide.cUF), value);
        Field({tag, id, K::vkText, 25, 25, 1, description}, text);
    } else {
        Field({tag, id, K::vkDateTime, 19, 19, 1, description}, TXmlValue::FromDateTime(value));
    }
}

void TWriterRun::Occurrences(std::string_view id, std::string_view tag, int count, int max,
                             std::string_view maxText, std::string_view description) {
    // Only an alert is raised; the items were already written by the caller, so an excess count is
    // never trimmed.
    if (count > max)
        g.AddAlert(id, tag, description,
                   std::string("Número de ocorrências maior que o máximo permitido - Máximo ").append(maxText));
}

// ---- The run ---------------------------------------------------------------

void TWriterRun::Run() {
    // The key comes first because the infCte Id attribute below and the cDV field in Ide both read
    // what Key settles.
    Key();
    // The buffers are cleared so that a second run on the same generator does not append to the
    // first run's output.
    g.LayoutArquivoTXT.clear();
    g.ArquivoFormatoXML.clear();
    g.ArquivoFormatoTXT.clear();

    // A non-blank protocol number marks a processed document. It is then wrapped in cteProc, and
    // its protocol is appended after the root closes.
    const bool processed = !IsBlank(m.procCTe.nProt);
    if (processed) Open(std::string("cteProc ").append(versaoAttribute).append(" ").append(kNamespace));
    const std::string_view root = model67 ? "CTeOS" : "CTe";
    // CTeOS carries the version attribute on its root, while CTe carries only the namespace.
    if (model67) Open(std::string("CTeOS ").append(kNamespace).append(" ").append(versaoAttribute));
    else Open(std::string("CTe ").append(kNamespace));
    Open(std::string("infCte ").append(versaoAttribute).append(" Id=\"").append(EscapeAttribute(m.infCTe.Id)).append("\""));

    Ide();
    Compl();
    Emit();
    if (model67) ServiceTakerOS();
    else Parties();
    VPrest();
    Imp();
    // Normal and substitute documents get the full normal group. Complement and annulment share
    // one writer, which chooses by tpCTe again.
    switch (m.ide.tpCTe) {
        case TzorteTipoCTe::tcNormal:
        case TzorteTipoCTe::tcSubstituto: InfCTeNorm(); break;
        case TzorteTipoCTe::tcComplemento:
        case TzorteTipoCTe::tcAnulacao: ComplementAndAnnulment(); break;
    }
    AutXml();
    Close("infCte");
    Supplement();
    // The signature is written after infCte closes but before the root closes, so it sits inside
    // CTe or CTeOS.
    Signature();
    Close(root);
    if (processed) {
        Protocol();
        Close("cteProc");
    }
}

void TWriterRun::Key() {
    // A document that already has its key (one read from a file, letters of
    // an alphanumeric CNPJ included) keeps it, with its check digit and
    // numeric code: rebuilding it from the fields would give an authorised
    // document another identity.
    const std::string& id = m.infCTe.Id;
    // "CTe" plus 44 key characters gives 47; only an Id of exactly that shape is kept.
    if (id.size() == 47 && id.compare(0, 3, "CTe") == 0 && HoldsOnlyKeyCharacters(std::string_view(id).substr(3)))
        return;
    int emissionType = 0;
    const std::string code = EncodeTipoEmissao(m.ide.tpEmis);
    // If the encoded emission type does not parse as a number, from_chars leaves emissionType at
    // 0.
    std::from_chars(code.data(), code.data() + code.size(), emissionType);
    TDocumentKey key;
    const bool built = BuildDocumentKey(key, "CTe",
                                        {m.ide.cUF, m.ide.cCT, m.ide.modelo, m.ide.serie, m.ide.nCT,
                                         emissionType, m.ide.dhEmi, m.Emit.CNPJ});
    m.ide.cCT = key.numericCode;
    if (!built) {
        // The Id it was read with (and its check digit) stay, so that what
        // is written reads back.
        g.AddAlert("#001", "infCte", "Chave do DFe", "Erro ao gerar a chave da NFe!");
        return;
    }
    // On success, the Id and check digit are replaced together, so cDV written in Ide matches the
    // key.
    m.infCTe.Id = key.id;
    m.ide.cDV = key.checkDigit;
}

void TWriterRun::Ide() {
    const TIde& ide = m.ide;
    const bool model57 = ide.modelo == 57;
    Open("ide", "#004");
    Field({"cUF", "#005", K::vkInteger, 2, 2, 1, "Código do UF (Unidade da Federação)"}, ide.cUF);
    // The code is written even when invalid; the alert only reports it.
    if (!IsValidUfCode(ide.cUF))
        g.AddAlert("#005", "cUF", "Código do UF (Unidade da Federação)", kInvalidContent);
    Field({"cCT", "#006", K::vkText, 8, 8, 1, "Número da Nota Fiscal Eletrônica"},
          ZeroFilledWhole(8, ide.cCT));
    Field({"CFOP", "#007", K::vkInteger, 4, 4, 1, "CFOP"}, ide.CFOP);
    Field({"natOp", "#008", K::vkText, 1, 60, 1, "Descrição da Natureza da Operação"}, ide.natOp);
    if (v200)
        Field({"forPag", "#009", K::vkText, 1, 1, 1, "Indicador da forma de pagamento"},
              EncodeFormaPagamentoCTe(ide.forPag));
    Field({"mod", "#010", K::vkInteger, 2, 2, 1, "Modelo"}, ide.modelo);
    // This flags a mod that disagrees with the root chosen in the constructor, such as a model 57
    // read under a CTeOS root.
    if (model67 != (ide.modelo == 67)) g.AddAlert("#010", "mod", "Modelo", kInvalidContent);
    Field({"serie", "#011", K::vkInteger, 1, 3, 1, "Série do Documento Fiscal"}, ide.serie);
    Field({"nCT", "#012", K::vkInteger, 1, 9, 1, "Número do Documento Fiscal"}, ide.nCT);
    DateTimeField("#013", "dhEmi", ide.dhEmi, "Data de emissão");
    Field({"tpImp", "#014", K::vkText, 1, 1, 1, "Formato de Impressão do Documento Auxiliar"},
          EncodeTipoImpressao(ide.tpImp));
    Field({"tpEmis", "#015", K::vkText, 1, 1, 1, "Forma de Emissão do DF-e"}, EncodeTipoEmissao(ide.tpEmis));
    Field({"cDV", "#016", K::vkInteger, 1, 1, 1, "Digito Verificador"}, ide.cDV);
    Field({"tpAmb", "#017", K::vkText, 1, 1, 1, "Identificação do Ambiente"}, EncodeTipoAmbiente(ide.tpAmb));
    Field({"tpCTe", "#018", K::vkText, 1, 1, 1, "Tipo do Conhecimento"}, EncodeTipoCTe(ide.tpCTe));
    Field({"procEmi", "#019", K::vkText, 1, 1, 1, "Processo de emissão do DF-e"},
          EncodeProcessoEmissao(ide.procEmi));
    Field({"verProc", "#020", K::vkText, 1, 20, 1, "Versão do Processo de emissão do DF-e"}, ide.verProc);
    // indGlobalizado appears only for layout 3.00 model 57 documents marked Sim; otherwise the
    // element is omitted rather than written as a No value.
    if (v300 && model57 && ide.indGlobalizado == TIndicador::tiSim)
        Field({"indGlobalizado", "#020", K::vkText, 1, 1, 0, "Indicador de CT-e Globalizado"},
              EncodeIndicador(TIndicador::tiSim));
    KeyField({"refCTE", "#021", K::vkText, 44, 44, 0, "Chave de acesso do CT-e referenciado"}, ide.refCTe,
             "Chave de acesso do CT-e referenciado");

    // Place holds references into ide, so it is valid only for the calls below. It lets one lambda
    // write each of the three city/name/UF triples with its own tags and ids.
    struct Place {
        std::string_view cMunTag, cMunId, xMunTag, xMunId, ufTag, ufId;
        int cMun;
        const std::string& xMun;
        const std::string& uf;
    };
    const auto writePlace = [this](const Place& p) {
        const TWriterField cMun{p.cMunTag, p.cMunId, K::vkInteger, 7, 7, 1,
                                "Código do Município onde o CT-e está sendo emitido"};
        Field(cMun, p.cMun);
        // Each municipality code is written first and then checked, so an invalid code still
        // appears in the output.
        if (!IsValidMunicipalityCode(p.cMun)) Invalid(cMun);
        Field({p.xMunTag, p.xMunId, K::vkText, 2, 60, 1, "Nome do Município"}, p.xMun);
        UfField({p.ufTag, p.ufId, K::vkText, 2, 2, 1, "Sigla da UF"}, p.uf);
    };
    writePlace({"cMunEnv", "#022", "xMunEnv", "#023", "UFEnv", "#024", ide.cMunEnv, ide.xMunEnv, ide.UFEnv});
    Field({"modal", "#025", K::vkText, 2, 2, 1, "Tipo de Modal"}, EncodeModal(ide.modal));
    Field({"tpServ", "#026", K::vkText, 1, 1, 1, "Tipo do Serviço"}, EncodeTipoServico(ide.tpServ));
    const TWriterField indIEToma{"indIEToma", "#035", K::vkText, 1, 1, 1, "Indicador de I.E. do tomador"};
    // Model 67 writes indIEToma here, before the start city. Model 57 under 3.00 writes it later,
    // after xDetRetira. Layout 2.00 does not write it.
    if (v300 && model67) Field(indIEToma, EncodeIndIEDest(ide.indIEToma));
    writePlace({"cMunIni", "#027", "xMunIni", "#028", "UFIni", "#029", ide.cMunIni, ide.xMunIni, ide.UFIni});
    writePlace({"cMunFim", "#030", "xMunFim", "#031", "UFFim", "#032", ide.cMunFim, ide.xMunFim, ide.UFFim});
    if (model57) {
        Field({"retira", "#033", K::vkText, 1, 1, 1, "Recebedor retira na Filial?"}, EncodeRetira(ide.retira));
        Field({"xDetRetira", "#034", K::vkText, 1, 160, 0, "Detalhes da Retirada"}, ide.xDetRetira);
        if (v300) Field(indIEToma, EncodeIndIEDest(ide.indIEToma));
        // Only model 57 gets the service-taker block inside ide; model 67 writes its taker after
        // the emitter in Run.
        ServiceTaker();
    }
    // The contingency time and justification are written only for the FSDA emission type.
    if (ide.tpEmis == TzorTipoEmissao::teFSDA) {
        DateTimeField("#057", "dhCont", ide.dhCont, "Data e Hora de entrada em contingencia");
        Field({"xJust", "#058", K::vkText, 15, 256, 1, "Justificativa de entrada em contingencia"}, ide.xJust);
    }
    Close("ide");
}

void TWriterRun::Compl() {
    const TCompl& c = m.Compl;
    const bool model57 = m.ide.modelo == 57;
    Open("compl", "#059");
    Field({"xCaracAd", "#060", K::vkText, 1, 15, 0, "Caracteristica adicional do transporte"}, c.xCaracAd);
    Field({"xCaracSer", "#061", K::vkText, 1, 30, 0, "Caracteristica adicional do serviço"}, c.xCaracSer);
    Field({"xEmi", "#062", K::vkText, 1, 20, 0, "Funcionário emissor do CTe"}, c.xEmi);
    const TFluxo& fluxo = c.fluxo;
    // The fluxo group is opened only when at least one of origin, destination, route or passages
    // is present.
    if (!IsBlank(fluxo.xOrig) || !IsBlank(fluxo.xDest) || !IsBlank(fluxo.xRota) || !fluxo.pass.Empty()) {
        Open("fluxo", "#063");
        Field({"xOrig", "#064", K::vkText, 1, 15, 0, "Sigla ou código interno de Origem"}, fluxo.xOrig);
        for (const auto& pass : fluxo.pass) {
            Open("pass", "#065");
            Field({"xPass", "#066", K::vkText, 1, 15, 1, "Sigla ou código interno da Passagem"}, pass.xPass);
            Close("pass");
        }
        // The limit is checked after all passages are written. With 991 passages, all 991 are
        // written and one alert is raised.
        Occurrences("#065", "pass", fluxo.pass.Count(), 990, "990", "Passagens");
        Field({"xDest", "#067", K::vkText, 1, 15, 0, "Sigla ou código interno do Destino"}, fluxo.xDest);
        Field({"xRota", "#068", K::vkText, 1, 10, 0, "Código da Rota de Entrega"}, fluxo.xRota);
        Close("fluxo");
    }
    // Entrega is written only for model 57 and only when both the date kind and the time kind are
    // informed. One informed without the other writes nothing.
    if (model57 && c.Entrega.TipoData != TzorteTipoDataPeriodo::tdNaoInformado &&
        c.Entrega.TipoHora != TzorteTipoHorarioIntervalo::thNaoInformado)
        Entrega();
    if (model57) {
        Field({"origCalc", "#088", K::vkText, 2, 40, 0, "Município origem para efeito de cálculo do frete"},
              c.origCalc);
        Field({"destCalc", "#089", K::vkText, 2, 40, 0, "Município destino para efeito de cálculo do frete"},
              c.destCalc);
    }
    Field({"xObs", "#090", K::vkText, 1, 2000, 0, "Observações Gerais"}, c.xObs);
    for (const auto& obs : c.ObsCont) {
        // The field name goes into an attribute, so it is escaped. The same applies to ObsFisco
        // below.
        Open("ObsCont xCampo=\"" + EscapeAttribute(obs.xCampo) + "\"", "#092");
        Field({"xTexto", "#093", K::vkText, 1, 160, 1, "Observações de interesse do contribuite"}, obs.xTexto);
        Close("ObsCont");
    }
    Occurrences("#091", "ObsCont", c.ObsCont.Count(), 10, "10", "Observações de interesse do contribuite");
    for (const auto& obs : c.ObsFisco) {
        Open("ObsFisco xCampo=\"" + EscapeAttribute(obs.xCampo) + "\"", "#095");
        Field({"xTexto", "#096", K::vkText, 1, 60, 1, "Observações de interesse do fisco"}, obs.xTexto);
        Close("ObsFisco");
    }
    Occurrences("#094", "ObsFisco", c.ObsFisco.Count(), 10, "10", "Observações de interesse do fisco");
    Close("compl");
}

void TWriterRun::Entrega() {
    const TEntrega& e = m.Compl.Entrega;
    constexpr std::string_view perDescription = "Tipo de data/período programado para entrega";
    constexpr std::string_view horDescription = "Tipo de hora para entrega";
    const auto date = [](rtl::TDateTime value) { return TXmlValue::FromDateTime(value); };
    const auto time = [](rtl::TDateTime value) { return rtl::FormatDateTime("hh:nn:ss", value); };
    Open("Entrega", "#069");
    // Exactly one date subgroup is chosen by TipoData. Each subgroup reads its tpPer from its own
    // member, not from TipoData.
    switch (e.TipoData) {
        case TzorteTipoDataPeriodo::tdSemData:
            Open("semData", "#070");
            Field({"tpPer", "#071", K::vkText, 1, 1, 1, perDescription}, EncodeTipoDataPeriodo(e.semData.tpPer));
            Close("semData");
            break;
        // The three dated kinds share comData and differ only in the tpPer they carry.
        case TzorteTipoDataPeriodo::tdNaData:
        case TzorteTipoDataPeriodo::tdAteData:
        case TzorteTipoDataPeriodo::tdApartirData:
            Open("comData", "#072");
            Field({"tpPer", "#073", K::vkText, 1, 1, 1, perDescription}, EncodeTipoDataPeriodo(e.comData.tpPer));
            Field({"dProg", "#074", K::vkDate, 10, 10, 1, "Data programada"}, date(e.comData.dProg));
            Close("comData");
            break;
        case TzorteTipoDataPeriodo::tdNoPeriodo:
            Open("noPeriodo", "#075");
            Field({"tpPer", "#076", K::vkText, 1, 1, 1, perDescription}, EncodeTipoDataPeriodo(e.noPeriodo.tpPer));
            Field({"dIni", "#077", K::vkDate, 10, 10, 1, "Data inicial"}, date(e.noPeriodo.dIni));
            Field({"dFim", "#078", K::vkDate, 10, 10, 1, "Data final"}, date(e.noPeriodo.dFim));
            Close("noPeriodo");
            break;
        case TzorteTipoDataPeriodo::tdNaoInformado: break;
    }
    // The time is chosen the same way: hProg, hIni and hFim are formatted as hh:nn:ss, which is 8
    // characters to match their fixed size.
    switch (e.TipoHora) {
        case TzorteTipoHorarioIntervalo::thSemHorario:
            Open("semHora", "#079");
            Field({"tpHor", "#080", K::vkText, 1, 1, 1, horDescription}, EncodeTipoHorarioIntervalo(e.semHora.tpHor));
            Close("semHora");
            break;
        case TzorteTipoHorarioIntervalo::thNoHorario:
        case TzorteTipoHorarioIntervalo::thAteHorario:
        case TzorteTipoHorarioIntervalo::thApartirHorario:
            Open("comHora", "#081");
            Field({"tpHor", "#082", K::vkText, 1, 1, 1, horDescription}, EncodeTipoHorarioIntervalo(e.comHora.tpHor));
            Field({"hProg", "#083", K::vkText, 8, 8, 1, "Hora programada"}, time(e.comHora.hProg));
            Close("comHora");
            break;
        case TzorteTipoHorarioIntervalo::thNoIntervalo:
            Open("noInter", "#084");
            Field({"tpHor", "#085", K::vkText, 1, 1, 1, horDescription}, EncodeTipoHorarioIntervalo(e.noInter.tpHor));
            Field({"hIni", "#086", K::vkText, 8, 8, 1, "Hora inicial"}, time(e.noInter.hIni));
            Field({"hFim", "#087", K::vkText, 8, 8, 1, "Hora final"}, time(e.noInter.hFim));
            Close("noInter");
            break;
        case TzorteTipoHorarioIntervalo::thNaoInformado: break;
    }
    Close("Entrega");
}

void TWriterRun::ComplementAndAnnulment() {
    // Run calls this only for complement or annulment, so the else branch writes the annulment
    // group.
    if (m.ide.tpCTe == TzorteTipoCTe::tcComplemento) {
        Open("infCteComp", "#410");
        // Layout 3.00 names the element chCTe.
        KeyField({v300 ? "chCTe" : "chave", "#411", K::vkDigits, 44, 44, 1, "Chave do CTe"}, m.infCteComp.chave,
                 kCteKeyAlert);
        Close("infCteComp");
    } else {
        Open("infCteAnu", "#412");
        KeyField({"chCte", "#413", K::vkDigits, 44, 44, 1, "Chave do CTe"}, m.infCteAnu.chCTe, kCteKeyAlert);
        // The annulment date is date-only, with no time or UTC offset in either layout.
        Field({"dEmi", "#414", K::vkDate, 10, 10, 1, "Data de emissão"},
              TXmlValue::FromDateTime(m.infCteAnu.dEmi));
        Close("infCteAnu");
    }
}

// Each authorised party gets its own autXML element. The count is checked only after all are
// written.
void TWriterRun::AutXml() {
    for (const auto& aut : m.autXML) {
        Open("autXML", "#415");
        g.WriteCnpjCpfField("#416", "#417", aut.CNPJCPF, true, true);
        Close("autXML");
    }
    Occurrences("#415", "autXML", m.autXML.Count(), 10, "10", "Autorizados para download do XML do DF-e");
}

void TWriterRun::Supplement() {
    // A blank QR-code text writes no infCTeSupl group at all.
    if (IsBlank(m.infCTeSupl.qrCodCTe)) return;
    Open("infCTeSupl", "#418");
    // The QR text is passed as a CDATA section, and its size must fall between 50 and 1000.
    g.WriteField(K::vkText, "#419", "qrCodCTe", 50, 1000, 1, framework::AsCDataSection(m.infCTeSupl.qrCodCTe),
                 "Texto com o QR-Code impresso no DACTE", false);
    Close("infCTeSupl");
}

void TWriterRun::Signature() {
    TSignature& s = m.signature;
    // none and all are both false for a partly filled signature. Such a signature is written only
    // under taSempre.
    const bool none = IsBlank(s.DigestValue) && IsBlank(s.SignatureValue) && IsBlank(s.X509Certificate);
    const bool all = !IsBlank(s.DigestValue) && !IsBlank(s.SignatureValue) && !IsBlank(s.X509Certificate);
    bool write = false;
    switch (o.GerarTagAssinatura) {
        case TzorTagAssinatura::taSempre: write = true; break;
        case TzorTagAssinatura::taNunca: write = false; break;
        case TzorTagAssinatura::taSomenteSeAssinada: write = all; break;
        case TzorTagAssinatura::taSomenteParaNaoAssinada: write = none; break;
    }
    if (!write) return;
    // The signature URI takes only the digits of the Id; the Id's letters are dropped.
    s.URI = ExtractDigits(m.infCTe.Id);
    s.Gerador().Opcoes.IdentarXML = g.Opcoes.IdentarXML;
    s.WriteSignatureXml();
    // The signature is built in its own generator, and only its XML is appended. Nothing is added
    // to the text output.
    g.ArquivoFormatoXML += s.Gerador().ArquivoFormatoXML;
}

// Copies the processing protocol into a block and appends its XML verbatim after the root closes.
// Under 3.00 the receipt time gets the emitter UF's offset.
void TWriterRun::Protocol() {
    const TProcCTe& p = m.procCTe;
    TProtocolBlock block;
    block.protocolTag = "protCTe";
    block.keyTag = "chCTe";
    block.versaoAttribute = versaoAttribute;
    block.id = p.Id;
    block.tpAmb = EncodeTipoAmbiente(p.tpAmb);
    block.verAplic = p.verAplic;
    block.key = p.chCTe;
    block.dhRecbto = p.dhRecbto;
    // Layout 3.00 gives the receipt time its UTC offset, as dhEmi.
    if (v300) block.dhRecbtoOffset = UtcOffsetForUf(UfCodeToAbbreviation(m.ide.cUF), p.dhRecbto);
    block.nProt = p.nProt;
    block.digVal = p.digVal;
    block.cStat = p.cStat;
    block.xMotivo = p.xMotivo;
    g.AppendRawText(ProtocolBlockXml(block));
}

}  // namespace writer
}  // namespace cte
