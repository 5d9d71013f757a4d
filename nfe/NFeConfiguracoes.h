#pragma once
// The settings of the NF-e document component: the framework's settings
// with the NF-e general part (model, layout version, NFC-e token) and file
// part (NF-e, event, voiding and download folders). The service-address
// book of the NF-e side is the resource "OrqaNFeServicos".
#include <string>

#include "framework/codes/EventTable.h"
#include "framework/component/Configuracoes.h"
#include "nfe/NFeConversions.h"

namespace nfe {

class TGeralConfNFe : public framework::TGeralConf {
public:
    explicit TGeralConfNFe(framework::TConfiguracoes& owner) : TGeralConf(owner) {}

    TzorModeloDF ModeloDF() const { return modeloDF_; }
    void SetModeloDF(TzorModeloDF value);
    int ModeloDFCodigo() const { return modeloDFCodigo_; }  // 55 or 65

    TzorVersaoDF VersaoDF() const { return versaoDF_; }
    void SetVersaoDF(TzorVersaoDF value) { versaoDF_ = value; }

    // The taxpayer's NFC-e token identifier: its integer value (0 when it is
    // not a number) zero-filled to six digits; a longer number keeps its
    // first six digits.
    const std::string& IdCSC() const { return idCSC_; }
    void SetIdCSC(const std::string& value);
    // The NFC-e token itself, stored trimmed.
    const std::string& CSC() const { return csc_; }
    void SetCSC(const std::string& value);

    bool AtualizarXMLCancelado = false;
    bool IncluirQRCodeXMLNFCe = true;

private:
    TzorModeloDF modeloDF_ = TzorModeloDF::moNFe;
    int modeloDFCodigo_ = 55;
    TzorVersaoDF versaoDF_ = TzorVersaoDF::ve310;
    std::string idCSC_;
    std::string csc_;
};

// Where downloaded documents go.
struct TDownloadConfNFe {
    std::string PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConfNFe : public framework::TArquivosConf {
public:
    explicit TArquivosConfNFe(framework::TConfiguracoes& owner) : TArquivosConf(owner) {}

    // The storage folders (created when missing, returned without a
    // trailing delimiter; see TArquivosConf::BuildStoragePath).
    // Literal "NFe" for model 55, "NFCe" for 65, none otherwise.
    std::string GetPathNFe(const std::string& cnpj, int model, rtl::TDateTime date);
    std::string GetPathInu(const std::string& cnpj);
    // Literal "Evento", then the event type's short word as one more folder
    // when AdicionarLiteral is set.
    std::string GetPathEvento(framework::TzorTpEvento eventType, const std::string& cnpj,
                              rtl::TDateTime date);
    // DownloadNFe.PathDownload (PathSalvar when empty, kept), then the name
    // without accents as a folder when SepararPorNome is set; literal "Down".
    std::string GetPathDownload(const std::string& name, const std::string& cnpj,
                                rtl::TDateTime date);

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    std::string PathNFe;
    std::string PathInu;
    std::string PathEvento;
    TDownloadConfNFe DownloadNFe;
};

class TConfiguracoesNFe : public framework::TConfiguracoes {
public:
    explicit TConfiguracoesNFe(framework::TOrqaDFe* owner);

    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const {
        return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos());
    }

    static std::unique_ptr<framework::TGeralConf> CreateGeneralSettings(framework::TConfiguracoes& owner);
    static std::unique_ptr<framework::TArquivosConf> CreateFileSettings(framework::TConfiguracoes& owner);
};

}  // namespace nfe
