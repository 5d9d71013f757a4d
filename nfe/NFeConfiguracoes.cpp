/*
 * Holds the NF-e settings. The setters normalise the model code and the NFC-e token values as they
 * store them. The path getters pass this part's folder fields to the framework's shared path
 * builders. The constructor gives the framework base factories that make the NF-e general and file
 * parts, registers the service-address resource under its name when it is missing, and then points
 * the web-service settings at it.
 */
#include "nfe/NFeConfiguracoes.h"

#include "framework/Util.h"
#include "framework/xml/XmlText.h"
#include "nfe/ServiceBookResource.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"

namespace nfe {

using framework::EnsureTrailingBackslash;

// ---- TGeralConfNFe --------------------------------------------------------

void TGeralConfNFe::SetModeloDF(TzorModeloDF value) {
    modeloDF_ = value;
    // Kept beside the enum so ModeloDFCodigo needs no conversion; when EncodeModeloDF's text is
    // not an integer, the code becomes 0.
    modeloDFCodigo_ = rtl::StrToIntDef(EncodeModeloDF(value), 0);
}

void TGeralConfNFe::SetIdCSC(const std::string& value) {
    if (value == idCSC_) return;
    // Text that is not a number, such as "abc", leaves 0 and is stored as "000000"; "12" becomes
    // "000012".
    std::int64_t number = 0;
    if (!rtl::TryStrToInt64(value, number)) number = 0;
    idCSC_ = framework::FormatIntZeroFilled(6, number);
}

void TGeralConfNFe::SetCSC(const std::string& value) {
    if (value == csc_) return;
    // The early return compares the untrimmed value, so " x" against a stored "x" stores "x"
    // again.
    csc_ = rtl::Trim(value);
}

// ---- TArquivosConfNFe -----------------------------------------------------

std::string TArquivosConfNFe::GetPathNFe(const std::string& cnpj, int model, rtl::TDateTime date) {
    const char* literal = model == 55 ? "NFe" : model == 65 ? "NFCe" : "";
    return BuildStoragePath(PathNFe, literal, date, cnpj);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& cnpj) {
    // Passes 0 as the date, where the other getters pass the caller's date.
    return BuildStoragePath(PathInu, "Inu", 0, cnpj);
}

std::string TArquivosConfNFe::GetPathEvento(framework::TzorTpEvento eventType,
                                            const std::string& cnpj, rtl::TDateTime date) {
    return BuildEventPath(PathEvento, eventType, cnpj, date);
}

std::string TArquivosConfNFe::GetPathDownload(const std::string& name, const std::string& cnpj,
                                              rtl::TDateTime date) {
    return BuildDownloadPath(DownloadNFe.PathDownload, DownloadNFe.SepararPorNome, name, cnpj, date);
}

// ---- TConfiguracoesNFe ----------------------------------------------------

std::unique_ptr<framework::TGeralConf> TConfiguracoesNFe::CreateGeneralSettings(
    framework::TConfiguracoes& owner) {
    // Geral() and Arquivos() static_cast to these types, which holds because these factories make
    // the parts.
    return std::make_unique<TGeralConfNFe>(owner);
}

std::unique_ptr<framework::TArquivosConf> TConfiguracoesNFe::CreateFileSettings(
    framework::TConfiguracoes& owner) {
    return std::make_unique<TArquivosConfNFe>(owner);
}

namespace {
framework::TConfiguracoes::PartFactories NFeParts() {
    framework::TConfiguracoes::PartFactories f;
    f.general = &TConfiguracoesNFe::CreateGeneralSettings;
    f.files = &TConfiguracoesNFe::CreateFileSettings;
    return f;
}
}  // namespace

TConfiguracoesNFe::TConfiguracoesNFe(framework::TOrqaDFe* owner) : TConfiguracoes(owner, NFeParts()) {
    static constexpr const char* kResourceName = "OrqaNFeServicos";
    if (!rtl::ResourceExists(kResourceName))
        rtl::RegisterResource(kResourceName, OrqaNFeServicosResource());
    WebServices().ResourceName = kResourceName;
}

}  // namespace nfe
