/*
 * Builds the CT-e configuration from the framework's shared one. The base receives two static
 * factories through CTeParts(), so its general and file parts are TGeralConfCTe and
 * TArquivosConfCTe, which the header's Geral() and Arquivos() cast back to. The file part's path
 * getters pass the CT-e folders and words to the base's path builders. The constructor also makes
 * the embedded service table available as a named resource and points the web service settings at
 * it.
 */
#include "cte/CTeConfiguracoes.h"

#include "cte/ServiceBookResource.h"
#include "rtl/Convert.h"
#include "rtl/Resources.h"

namespace cte {

void TGeralConfCTe::SetModeloDF(TModeloCTe value) {
    modeloDF_ = value;
    // The numeric code is cached next to the enum: moCTe encodes to "57" and gives 57, and text
    // that isn't a number gives 0.
    modeloDFCodigo_ = rtl::StrToIntDef(EncodeModeloCTe(value), 0);
}

std::string TArquivosConfCTe::GetPathCTe(const std::string& cnpj, rtl::TDateTime date) {
    return BuildStoragePath(PathCTe, "CTe", date, cnpj);
}

std::string TArquivosConfCTe::GetPathInu(const std::string& cnpj) {
    // Voidings are filed without a date, so 0 is passed in its place.
    return BuildStoragePath(PathInu, "Inu", 0, cnpj);
}

std::string TArquivosConfCTe::GetPathEvento(framework::TzorTpEvento eventType,
                                            const std::string& cnpj, rtl::TDateTime date) {
    return BuildEventPath(PathEvento, eventType, cnpj, date);
}

std::string TArquivosConfCTe::GetPathDownload(const std::string& name, const std::string& cnpj,
                                              rtl::TDateTime date) {
    return BuildDownloadPath(DownloadCTe.PathDownload, DownloadCTe.SepararPorNome, name, cnpj, date);
}

std::unique_ptr<framework::TGeralConf> TConfiguracoesCTe::CreateGeneralSettings(
    framework::TConfiguracoes& owner) {
    return std::make_unique<TGeralConfCTe>(owner);
}

std::unique_ptr<framework::TArquivosConf> TConfiguracoesCTe::CreateFileSettings(
    framework::TConfiguracoes& owner) {
    return std::make_unique<TArquivosConfCTe>(owner);
}

namespace {
framework::TConfiguracoes::PartFactories CTeParts() {
    framework::TConfiguracoes::PartFactories f;
    f.general = &TConfiguracoesCTe::CreateGeneralSettings;
    f.files = &TConfiguracoesCTe::CreateFileSettings;
    return f;
}
}  // namespace

TConfiguracoesCTe::TConfiguracoesCTe(framework::TOrqaDFe* owner) : TConfiguracoes(owner, CTeParts()) {
    static constexpr const char* kResourceName = "OrqaCTeServicos";
    // The resource is registered only when none of that name exists yet, so every later
    // configuration shares the first registration.
    if (!rtl::ResourceExists(kResourceName))
        rtl::RegisterResource(kResourceName, OrqaCTeServicosResource());
    WebServices().ResourceName = kResourceName;
}

}  // namespace cte
