/*
 * Implements the settings parts and their root. Setters for signing values (SSL library, proxy,
 * time-out, certificate file, data, serial number and password) store the value and also write it
 * to the component's signing facade when one exists. The component's constructor copies these
 * values into the facade once it has made it. Setters for the emission type and environment keep a
 * numeric code next to the enum, so the two stay in step. The service-address text comes from the
 * service file or, failing that, from a compiled-in resource. Folder getters fill in defaults
 * lazily and store them back, which is why they are not const.
 */
#include "framework/component/Configuracoes.h"

#include <algorithm>

#include "framework/DFeException.h"
#include "framework/Util.h"
#include "framework/codes/UfCodes.h"
#include "framework/component/OrqaDFe.h"
#include "framework/xml/XmlText.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"

namespace framework {

// ---- TGeralConf -----------------------------------------------------------

TGeralConf::TGeralConf(TConfiguracoes& owner) : owner_(owner) {}

void TGeralConf::SetSSLLib(TSSLLib value) {
    sslLib_ = value;
    // The component makes its settings before its facade, so during that time the value is only
    // stored; the component's constructor later copies SSLLib into the facade.
    if (TSigningFacade* facade = owner_.Owner().SigningFacadeIfCreated()) facade->SSLLib = value;
}

void TGeralConf::SetFormaEmissao(TzorTipoEmissao value) {
    formaEmissao_ = value;
    // The code is the emission type's encoded text read as an integer; text that isn't a number
    // gives 0.
    formaEmissaoCodigo_ = rtl::StrToIntDef(EncodeTipoEmissao(value), 0);
}

std::string TGeralConf::GetFormatoAlerta() const {
    static constexpr std::string_view kTokens[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%",
                                                   "%DESCRICAO%"};
    // One token is enough to keep the stored pattern; a pattern with text but none of the five
    // tokens, such as "ALERTA", falls back to the default.
    const bool hasToken = std::any_of(std::begin(kTokens), std::end(kTokens), [&](auto token) {
        return formatoAlerta_.find(token) != std::string::npos;
    });
    return hasToken ? formatoAlerta_ : std::string(kDefaultFormatoAlerta);
}

void TGeralConf::CopyFrom(const TGeralConf& other) {
    // Setters are used so the SSL library still reaches this component's facade and the emission
    // code is recomputed; the alert pattern copied is the other's effective one, so an invalid
    // pattern there arrives here as the default.
    SetSSLLib(other.SSLLib());
    SetFormaEmissao(other.FormaEmissao());
    Salvar = other.Salvar;
    ExibirErroSchema = other.ExibirErroSchema;
    SetFormatoAlerta(other.GetFormatoAlerta());
    RetirarAcentos = other.RetirarAcentos;
    RetirarEspacos = other.RetirarEspacos;
    ValidarDigest = other.ValidarDigest;
}

// ---- TWebServicesConf -----------------------------------------------------

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The lines of a text broken at CR LF, CR or LF; a break at the very end
// adds no empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each pass takes the text up to the next CR or LF, and a CR directly followed by LF counts as
    // one break. Traced: "a\r\nb\n" gives "a", then start moves past both CR and LF to "b", then
    // past the LF to the end, so ["a","b"]. "a\n\nb" keeps the empty middle line, and empty text
    // gives no lines.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}
}  // namespace

TWebServicesConf::TWebServicesConf(TConfiguracoes& owner) : owner_(owner) {}

TSigningFacade* TWebServicesConf::Facade() const {
    return owner_.Owner().SigningFacadeIfCreated();
}

void TWebServicesConf::SetUF(const std::string& value) {
    const int code = UfAbbreviationToCode(value);  // 0 for "EX" and non-states
    // An unknown abbreviation leaves both the previous UF and its code unchanged, so the two never
    // disagree.
    if (code == 0) return;
    uf_ = value;
    ufCodigo_ = code;
}

void TWebServicesConf::SetAmbiente(TzorTipoAmbiente value) {
    ambiente_ = value;
    // As with the emission code: the environment's encoded text read as an integer, or 0 if it
    // isn't numeric.
    ambienteCodigo_ = rtl::StrToIntDef(EncodeTipoAmbiente(value), 0);
}

void TWebServicesConf::SetProxyHost(const std::string& value) {
    // An unchanged value returns before the facade is touched; the other proxy setters and
    // SetTimeOut follow the same pattern.
    if (value == proxyHost_) return;
    proxyHost_ = value;
    if (TSigningFacade* f = Facade()) f->ProxyHost = value;
}

void TWebServicesConf::SetProxyPort(const std::string& value) {
    if (value == proxyPort_) return;
    proxyPort_ = value;
    if (TSigningFacade* f = Facade()) f->ProxyPort = value;
}

void TWebServicesConf::SetProxyUser(const std::string& value) {
    if (value == proxyUser_) return;
    proxyUser_ = value;
    if (TSigningFacade* f = Facade()) f->ProxyUser = value;
}

void TWebServicesConf::SetProxyPass(const std::string& value) {
    if (value == proxyPass_) return;
    proxyPass_ = value;
    if (TSigningFacade* f = Facade()) f->ProxyPass = value;
}

void TWebServicesConf::SetTimeOut(int value) {
    if (value == timeOut_) return;
    timeOut_ = value;
    if (TSigningFacade* f = Facade()) f->TimeOut = value;
}

// Zero or negative counts fall back to 5: SetTentativas(0) and SetTentativas(-3) store 5, while
// SetTentativas(7) stores 7.
void TWebServicesConf::SetTentativas(int value) { tentativas_ = value <= 0 ? 5 : value; }

void TWebServicesConf::SetIntervaloTentativas(unsigned value) {
    // Values under 1000 are raised: 250 becomes 1000, and 3000 stays 3000.
    intervaloTentativas_ = std::max(value, 1000u);
}

void TWebServicesConf::SetParamsText(std::string_view text) { params_ = SplitLines(text); }

// Every line, the last one included, is followed by CR LF, so ["a","b"] gives "a\r\nb\r\n";
// ReadParamsFromFile instead drops the final break.
std::string TWebServicesConf::ParamsText() const {
    std::string text;
    for (const std::string& line : params_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string TWebServicesConf::ReadParamsFromFile() const {
    const std::string path = owner_.Arquivos().GetIniServicos();
    // No name or no file gives empty text, which makes LoadServiceParams fall back to the
    // resource.
    if (path.empty() || !rtl::FileExists(path)) return {};
    // A file saved with a UTF-8 byte-order mark is read as text, without it.
    std::string bytes = rtl::ReadFileBytes(path);
    // Only a file that starts with the mark goes through DecodeTextIfUtf8, after its three mark
    // bytes are cut off; a file without the mark is split as raw bytes.
    if (bytes.rfind(kUtf8Bom, 0) == 0) bytes = DecodeTextIfUtf8(bytes.substr(kUtf8Bom.size()), true);
    std::string text;
    // Splitting and joining again turns lone CR or LF breaks into CR LF, so "a\nb" becomes
    // "a\r\nb".
    for (const std::string& line : SplitLines(bytes)) {
        text += line;
        text += "\r\n";
    }
    // Lines joined with CR LF: no break after the last one.
    if (!text.empty()) text.resize(text.size() - 2);
    return text;
}

std::string TWebServicesConf::ReadParamsFromResource() const {
    return std::string(rtl::FindResource(ResourceName));
}

void TWebServicesConf::LoadServiceParams() {
    std::string text = ReadParamsFromFile();
    // A file that exists but holds no lines also yields empty text, so the resource is used in
    // that case too.
    if (text.empty()) text = ReadParamsFromResource();
    SetParamsText(text);
}

void TWebServicesConf::CopyFrom(const TWebServicesConf& other) {
    // Setters are used where they exist, so the proxy values reach this component's facade and UF,
    // retries and interval get their corrections; Params is copied line by line, with no reload
    // from the file.
    ResourceName = other.ResourceName;
    Visualizar = other.Visualizar;
    SetUF(other.UF());
    SetAmbiente(other.Ambiente());
    SetProxyHost(other.ProxyHost());
    SetProxyPort(other.ProxyPort());
    SetProxyUser(other.ProxyUser());
    SetProxyPass(other.ProxyPass());
    AguardarConsultaRet = other.AguardarConsultaRet;
    SetTentativas(other.Tentativas());
    SetIntervaloTentativas(other.IntervaloTentativas());
    AjustaAguardaConsultaRet = other.AjustaAguardaConsultaRet;
    Salvar = other.Salvar;
    SetParams(other.Params());
}

// ---- TCertificadosConf ----------------------------------------------------

TCertificadosConf::TCertificadosConf(TConfiguracoes& owner) : owner_(owner) {}

TSigningFacade* TCertificadosConf::Facade() const {
    return owner_.Owner().SigningFacadeIfCreated();
}

void TCertificadosConf::SetArquivoPFX(const std::string& value) {
    if (value == arquivoPFX_) return;
    arquivoPFX_ = value;
    if (TSigningFacade* f = Facade()) f->ArquivoPFX = value;
}

void TCertificadosConf::SetDadosPFX(const std::string& value) {
    if (value == dadosPFX_) return;
    dadosPFX_ = value;
    if (TSigningFacade* f = Facade()) f->DadosPFX = value;
}

void TCertificadosConf::SetNumeroSerie(const std::string& value) {
    if (value == numeroSerie_) return;
    // The incoming value is compared with the stored, already normalised one. So " ab 12 " is
    // stored as "AB12", and the facade receives that normalised form.
    numeroSerie_ = rtl::Trim(rtl::UpperCase(rtl::ReplaceAll(value, " ", "")));
    if (TSigningFacade* f = Facade()) f->NumeroSerie = numeroSerie_;
}

std::string TCertificadosConf::GetSenha() const {
    // The key stays empty until SetSenha first runs, and until then the result is empty.
    if (senhaKey_.empty()) return {};
    return ScrambleWithKey(senhaScrambled_, senhaKey_);
}

void TCertificadosConf::SetSenha(const std::string& value) {
    // When the new value scrambles to the stored one under the current key, the call ends there:
    // neither the key nor the facade changes.
    if (!senhaKey_.empty() && ScrambleWithKey(value, senhaKey_) == senhaScrambled_) return;
    // Nine digits of the time of day: hours, minutes, seconds, milliseconds.
    senhaKey_ = rtl::FormatDateTime("hhnnsszzz", rtl::Now());
    senhaScrambled_ = ScrambleWithKey(value, senhaKey_);
    // The facade receives the plain value, not the scrambled one.
    if (TSigningFacade* f = Facade()) f->Senha = value;
}

void TCertificadosConf::CopyFrom(const TCertificadosConf& other) {
    SetDadosPFX(other.DadosPFX());
    // The password is read through GetSenha and set again, so this object scrambles it under a key
    // of its own instead of taking the other's key and scrambled text.
    SetSenha(other.GetSenha());
    SetNumeroSerie(other.NumeroSerie());
    SetArquivoPFX(other.ArquivoPFX());
}

// ---- TArquivosConf --------------------------------------------------------

TArquivosConf::TArquivosConf(TConfiguracoes& owner) : owner_(owner) {}

namespace {
// An empty stored folder becomes the program folder plus the default name. The result is trimmed,
// given a trailing backslash and written back, so "  D:\Docs  " is stored and returned as
// "D:\Docs\".
std::string ResolvedFolder(std::string& stored, std::string_view defaultName) {
    if (stored.empty()) stored = GetApplicationFolder() + std::string(defaultName);
    stored = EnsureTrailingBackslash(rtl::Trim(stored));
    return stored;
}
}  // namespace

std::string TArquivosConf::GetPathSalvar() { return ResolvedFolder(pathSalvar_, "Docs"); }

std::string TArquivosConf::GetPathSchemas() { return ResolvedFolder(pathSchemas_, "Schemas"); }

std::string TArquivosConf::GetIniServicos() {
    // The name is fixed on the first call from the ResourceName current at that time, and a later
    // change of ResourceName leaves it as it is. With the default resource name it is the program
    // folder plus "OrqaServicos.ini".
    if (iniServicos_.empty())
        iniServicos_ = GetApplicationFolder() + owner_.WebServices().ResourceName + ".ini";
    return iniServicos_;
}

// Other is taken by non-const reference because its getters fill in and store back defaults; the
// folders copied here are therefore the other's resolved ones, never empty.
void TArquivosConf::CopyFrom(TArquivosConf& other) {
    SetPathSalvar(other.GetPathSalvar());
    SetPathSchemas(other.GetPathSchemas());
    SetIniServicos(other.GetIniServicos());
    Salvar = other.Salvar;
    AdicionarLiteral = other.AdicionarLiteral;
    SepararPorCNPJ = other.SepararPorCNPJ;
    SepararPorModelo = other.SepararPorModelo;
    SepararPorMes = other.SepararPorMes;
}

std::string TArquivosConf::BuildEventPath(const std::string& base, TzorTpEvento eventType,
                                          const std::string& cnpj, rtl::TDateTime date) {
    // The literal "Evento" enters the folder only when AdicionarLiteral is set, and in that case
    // the event type's word goes one level below it.
    std::string folder = BuildStoragePath(base, "Evento", date, cnpj);
    if (AdicionarLiteral) {
        // BuildStoragePath returns the folder without a trailing delimiter, so one is added before
        // the event word.
        folder = EnsureTrailingBackslash(folder) + DescribeTpEvento(eventType);
        if (!rtl::DirectoryExists(folder) && !rtl::ForceDirectories(folder))
            throw rtl::EInOutError("Não foi possível criar a pasta " + rtl::PathToText(folder));
    }
    return folder;
}

std::string TArquivosConf::BuildDownloadPath(std::string& pathDownload, bool separarPorNome,
                                             const std::string& name, const std::string& cnpj,
                                             rtl::TDateTime date) {
    // The resolved PathSalvar is written back into the caller's variable through the reference.
    if (pathDownload.empty()) pathDownload = GetPathSalvar();
    std::string base = pathDownload;
    if (separarPorNome && !name.empty()) base = EnsureTrailingBackslash(base) + StripAccents(name);
    return BuildStoragePath(base, "Down", date, cnpj);
}

std::string TArquivosConf::BuildStoragePath(const std::string& base, const std::string& literal,
                                            rtl::TDateTime date, const std::string& cnpj) {
    std::string folder = base.empty() ? GetPathSalvar() : base;
    if (SepararPorCNPJ) {
        std::string digits = ExtractDigits(cnpj);
        // When the given CNPJ has no digits, the certificate's CNPJ from the facade is used if a
        // facade exists; when both give nothing, no CNPJ level is added.
        if (digits.empty())
            if (TSigningFacade* f = owner_.Owner().SigningFacadeIfCreated())
                digits = ExtractDigits(f->CertificateCnpj());
        if (!digits.empty()) folder = EnsureTrailingBackslash(folder) + digits;
    }
    // With the base component's empty model name, this only adds a trailing delimiter.
    if (SepararPorModelo) folder = EnsureTrailingBackslash(folder) + owner_.Owner().GetModelName();
    if (SepararPorMes) {
        const std::string yearMonth = rtl::FormatDateTime("yyyymm", date == 0 ? rtl::Now() : date);
        // The year-month is searched for anywhere in the folder, not only at its end, so a base
        // that already contains those six digits gets no month level.
        if (folder.find(yearMonth) == std::string::npos)
            folder = EnsureTrailingBackslash(folder) + yearMonth;
    }
    // Example with every option on, base "D:\Docs", CNPJ "12.345/6" and literal "Down":
    // D:\Docs\123456\<model>\<yyyymm>\Down.
    if (AdicionarLiteral && !literal.empty() && !rtl::EndsWith(folder, literal))
        folder = EnsureTrailingBackslash(folder) + literal;
    if (!rtl::DirectoryExists(folder) && !rtl::ForceDirectories(folder))
        throw rtl::EInOutError("Não foi possível criar a pasta " + rtl::PathToText(folder));
    // The folder is created before returning, and only the returned value loses its trailing
    // delimiter.
    return rtl::ExcludeTrailingPathDelimiter(folder);
}

// ---- TConfiguracoes -------------------------------------------------------

std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeneralSettings(TConfiguracoes& owner) {
    // These default factories each make the base part bound to the given root; PartFactories
    // points to them unless a document kind supplies others.
    return std::make_unique<TGeralConf>(owner);
}
std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesSettings(TConfiguracoes& owner) {
    return std::make_unique<TWebServicesConf>(owner);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificateSettings(TConfiguracoes& owner) {
    return std::make_unique<TCertificadosConf>(owner);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CreateFileSettings(TConfiguracoes& owner) {
    return std::make_unique<TArquivosConf>(owner);
}

TConfiguracoes::TConfiguracoes(TOrqaDFe* owner) : TConfiguracoes(owner, PartFactories{}) {}

TConfiguracoes::TConfiguracoes(TOrqaDFe* owner, const PartFactories& factories) : owner_(owner) {
    // The check runs before any part exists; each part then receives *this and keeps it as its
    // owner.
    if (!owner_) throw EOrqaDFeException("Owner de TConfiguracoes deve ser do tipo TOrqaDFe");
    geral_ = factories.general(*this);
    webServices_ = factories.webServices(*this);
    certificados_ = factories.certificates(*this);
    arquivos_ = factories.files(*this);
}

TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::CopyFrom(TConfiguracoes& other) {
    // Each copy goes through the receiving part's setters, so values that are forwarded reach this
    // root's component facade.
    geral_->CopyFrom(other.Geral());
    webServices_->CopyFrom(other.WebServices());
    certificados_->CopyFrom(other.Certificados());
    arquivos_->CopyFrom(other.Arquivos());
}

}  // namespace framework
