#pragma once
// The CT-e component's configuration: the shared parts of
// framework/component/Configuracoes.h with the CT-e model and layout version and the
// CT-e file folders.
#include <memory>
#include <string>

#include "cte/CTeConversions.h"
#include "framework/codes/EventTable.h"
#include "framework/component/Configuracoes.h"

namespace cte {

class TGeralConfCTe : public framework::TGeralConf {
public:
    explicit TGeralConfCTe(framework::TConfiguracoes& owner) : TGeralConf(owner) {}

    TModeloCTe ModeloDF() const { return modeloDF_; }
    void SetModeloDF(TModeloCTe value);
    int ModeloDFCodigo() const { return modeloDFCodigo_; }  // 57 or 67

    TVersaoCTe VersaoDF() const { return versaoDF_; }
    void SetVersaoDF(TVersaoCTe value) { versaoDF_ = value; }

private:
    TModeloCTe modeloDF_ = TModeloCTe::moCTe;
    int modeloDFCodigo_ = 57;
    TVersaoCTe versaoDF_ = TVersaoCTe::ve200;
};

struct TDownloadConfCTe {
    std::string PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConfCTe : public framework::TArquivosConf {
public:
    explicit TArquivosConfCTe(framework::TConfiguracoes& owner) : TArquivosConf(owner) {}

    // The folders of the documents ("CTe" for both models), of the number
    // voidings ("Inu"), of the events ("Evento", plus the event's word when
    // AdicionarLiteral; created) and of the downloads ("Down").
    std::string GetPathCTe(const std::string& cnpj, rtl::TDateTime date);
    std::string GetPathInu(const std::string& cnpj);
    std::string GetPathEvento(framework::TzorTpEvento eventType, const std::string& cnpj,
                              rtl::TDateTime date);
    std::string GetPathDownload(const std::string& name, const std::string& cnpj,
                                rtl::TDateTime date);

    bool EmissaoPathCTe = false;
    bool SalvarApenasCTeProcessados = false;
    std::string PathCTe;
    std::string PathInu;
    std::string PathEvento;
    TDownloadConfCTe DownloadCTe;
};

class TConfiguracoesCTe : public framework::TConfiguracoes {
public:
    explicit TConfiguracoesCTe(framework::TOrqaDFe* owner);

    TGeralConfCTe& Geral() const { return static_cast<TGeralConfCTe&>(TConfiguracoes::Geral()); }
    TArquivosConfCTe& Arquivos() const {
        return static_cast<TArquivosConfCTe&>(TConfiguracoes::Arquivos());
    }

    static std::unique_ptr<framework::TGeralConf> CreateGeneralSettings(framework::TConfiguracoes& owner);
    static std::unique_ptr<framework::TArquivosConf> CreateFileSettings(framework::TConfiguracoes& owner);
};

}  // namespace cte
