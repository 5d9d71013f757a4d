/*
 * Implements the CT-e component: it owns the configuration and the document collection, keeps a
 * mutual link with one print component, and derives values that the printout and service lookups
 * need. The contingency key is built from the service taker that the model names, plus emission
 * type, totals, ICMS flags and day. Service addresses go through the configured UF, unless the
 * emission type routes them to a contingency authority. The constructor creates the configuration
 * through the factory before it sets the signing namespace and the collection, and the destructor
 * unlinks the print component before the documents go.
 */
#include "cte/OrqaCTe.h"

#include "framework/Util.h"
#include "framework/codes/CheckDigits.h"
#include "framework/codes/ProtocolStatus.h"
#include "framework/codes/UfTable.h"
#include "framework/component/ComponentLink.h"
#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace cte {

using framework::TzorTipoEmissao;

namespace {

constexpr std::string_view kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";

// The service taker as the contingency data sees it.
struct Taker {
    // Both pointers point into the CT-e passed to FindTaker, so a Taker is valid only while that
    // CT-e lives; both are null when no taker is found.
    const std::string* cnpjCpf = nullptr;
    const TEndereco* ender = nullptr;
};

Taker FindTaker(const TCTe& cte) {
    // A toma4 with a CNPJ/CPF wins over whatever toma03 names.
    if (!cte.ide.toma4.CNPJCPF.empty()) return {&cte.ide.toma4.CNPJCPF, &cte.ide.toma4.enderToma};
    switch (cte.ide.toma03.Toma) {
        case TzorteTomador::tmRemetente: return {&cte.rem.CNPJCPF, &cte.rem.enderReme};
        case TzorteTomador::tmExpedidor: return {&cte.exped.CNPJCPF, &cte.exped.enderExped};
        case TzorteTomador::tmRecebedor: return {&cte.receb.CNPJCPF, &cte.receb.enderReceb};
        case TzorteTomador::tmDestinatario: return {&cte.dest.CNPJCPF, &cte.dest.enderDest};
        // Any other toma03 value, such as tmOutros, gives no taker, and the caller then leaves out
        // the UF and CNPJ pieces.
        default: return {};
    }
}

// The UF codes whose EPEC events go to SVC-RS (PE, SP, MS, MT); every other
// state's go to SVC-SP.
constexpr int kEpecThroughSvcRs[] = {26, 35, 50, 51};

}  // namespace

std::unique_ptr<framework::TConfiguracoes> TOrqaCTe::CreateCTeConfiguration(framework::TOrqaDFe* owner) {
    return std::make_unique<TConfiguracoesCTe>(owner);
}

TOrqaCTe::TOrqaCTe() : TOrqaDFe(&TOrqaCTe::CreateCTeConfiguration) {
    // The signing facade is given the CT-e namespace before any document exists.
    SigningFacade().NameSpaceURI = GetNamespaceUri();
    documents_ = std::make_unique<TConhecimentos>(this);
}

TOrqaCTe::~TOrqaCTe() {
    // Unlinking first clears the print component's back-pointer, so it does not refer to a
    // destroyed component.
    SetDACTE(nullptr);
    documents_.reset();
}

std::string TOrqaCTe::GetAbout() const { return "OrqaCTe Ver: 2.0.0a"; }

std::string TOrqaCTe::GetModelName() const { return ModeloCTeName(Configuracoes().Geral().ModeloDF()); }

std::string TOrqaCTe::GetNamespaceUri() const { return std::string(kNamespaceCTe); }

std::string TOrqaCTe::GetServiceSchemaName(std::string_view service) const {
    bool ok = false;
    // DecodeServiceCTe reports through ok whether the name was known; an unknown name gives "".
    const int kind = DecodeServiceCTe(service, ok);
    return ok ? SchemaCTeName(ServiceSchemaCTe(kind)) : std::string();
}

void TOrqaCTe::SetDACTE(ICTePrinter* printer) {
    // Relinks both sides: the old print component loses its link to this component, and the new
    // one is pointed back at this component.
    framework::RelinkPartner<TOrqaCTe>(dacte_, printer, this, &ICTePrinter::OrqaCTe, &ICTePrinter::SetOrqaCTe);
}

bool TOrqaCTe::IsConfirmedStatus(int cStat) { return framework::IsAuthorisedStatus(cStat); }

bool TOrqaCTe::IsProcessedStatus(int cStat) {
    return framework::IsAuthorisedStatus(cStat) || framework::IsDeniedStatus(cStat);
}

std::string TOrqaCTe::ContingencyKey(const TCTe& cte) const {
    const Taker taker = FindTaker(cte);
    std::string data;
    if (taker.ender) {
        const bool abroad = taker.ender->UF == UF_EXTERIOR;
        // Copy is 1-based, so a municipality code of 3550308 gives "35", the state's code.
        data = abroad ? "99" : rtl::Copy(rtl::IntToStr(taker.ender->cMun), 1, 2);
    }
    switch (cte.ide.tpEmis) {
        case TzorTipoEmissao::teContingencia:
        case TzorTipoEmissao::teDPEC: data += "2"; break;
        case TzorTipoEmissao::teFSDA: data += "5"; break;
        default: data += "0"; break;
    }
    if (taker.ender)
        data += taker.ender->UF == UF_EXTERIOR ? std::string(14, '0')
                                               : framework::ZeroFillLeft(*taker.cnpjCpf, 14);
    // The value is formatted with two decimals and reduced to digits: 1234.5 becomes "1234.50" and
    // then "123450", which is padded to "00000000123450".
    const std::string cents = framework::ExtractDigits(rtl::FormatFloat("0.00", cte.vPrest.vTPrest.ToDouble()));
    // More than 14 digits keeps only the first 14.
    data += cents.size() >= 14 ? cents.substr(0, 14) : std::string(14 - cents.size(), '0') + cents;
    // A zero Currency counts as absent (2); any other value counts as present (1).
    data += cte.imp.ICMS.ICMS00.vICMS != rtl::Currency() ? "1" : "2";
    data += cte.imp.ICMS.ICMSOutraUF.vICMSOutraUF != rtl::Currency() ? "1" : "2";
    data += rtl::FormatDateTime("dd", cte.ide.dhEmi);
    bool ok = false;
    // With a taker the key is 2+1+14+14+1+1+2+1 = 36 digits; without one it is 1+14+1+1+2+1 = 20.
    data += rtl::IntToStr(framework::ContingencyCheckDigit(data, ok));
    return data;
}

// ---- Tax-service side -----------------------------------------------------

std::string TOrqaCTe::ConfiguredServiceUf() const {
    const framework::TWebServicesConf& ws = Configuracoes().WebServices();
    // The emission type, not the UF, decides first; only normal emission uses the configured UF
    // directly.
    switch (Configuracoes().Geral().FormaEmissao()) {
        case TzorTipoEmissao::teSVCAN: return "SVC-AN";
        case TzorTipoEmissao::teSVCRS: return "SVC-RS";
        case TzorTipoEmissao::teSVCSP: return "SVC-SP";
        case TzorTipoEmissao::teDPEC: {
            const int code = ws.UFCodigo();
            // A UF code with no known abbreviation gives "" instead of a contingency authority.
            if (framework::LookupUfAbbreviation(code).empty()) return {};
            // A code of 35 matches and gives SVC-RS; 33 matches none and falls through to SVC-SP.
            for (int svcRs : kEpecThroughSvcRs)
                if (code == svcRs) return "SVC-RS";
            return "SVC-SP";
        }
        default: return ws.UF();
    }
}

std::string TOrqaCTe::LookUpWebServiceUrl(int serviceKind) {
    // The address uses the contingency authority when the emission type calls for one.
    return LookUpServiceUrl(GetModelName(), ConfiguredServiceUf(),
                            VersaoCTeToNumber(Configuracoes().Geral().VersaoDF()),
                            EncodeServiceCTe(serviceKind), Configuracoes().WebServices().Ambiente());
}

std::string TOrqaCTe::LookUpServiceVersionText(int serviceKind) {
    // The version is looked up under the configured UF itself, with no contingency substitution.
    return VersionText(LookUpServiceVersion(GetModelName(), Configuracoes().WebServices().UF(),
                                            VersaoCTeToNumber(Configuracoes().Geral().VersaoDF()),
                                            EncodeServiceCTe(serviceKind),
                                            Configuracoes().WebServices().Ambiente()));
}

std::string TOrqaCTe::FindServiceSchemaFile(int serviceKind, double version) {
    return FindSchemaFile(SchemaCTeName(ServiceSchemaCTe(serviceKind)), version);
}

std::string TOrqaCTe::SchemaFilePath(TSchemaCTe schema, double version) const {
    // Version 0 means no schema and gives "".
    if (version == 0) return {};
    const std::string folder = framework::EnsureTrailingBackslash(Configuracoes().Arquivos().GetPathSchemas());
    const std::string name = SchemaCTeName(schema) + "_v" + VersionText(version) + ".xsd";
    std::vector<std::string> files;
    framework::ListMatchingFiles(folder + "*.xsd", files, false);
    for (const std::string& file : files)
        if (rtl::AnsiSameText(file, name)) return folder + file;
    // With no match the constructed name is returned, even though no such file exists.
    return folder + name;
}

}  // namespace cte
