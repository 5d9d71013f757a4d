#pragma once
// The settings of a document component (TOrqaDFe): a root TConfiguracoes
// with four parts, the general settings (TGeralConf), the tax-service
// settings (TWebServicesConf), the certificate (TCertificadosConf) and the
// folders (TArquivosConf).
//
// The root is owned by its component and owns its parts. The document kinds
// replace the general and the file parts by their own subclasses through the
// part factories of the root's protected constructor.
//
// Only a few settings are read when documents are viewed and printed (model,
// version, environment, emission type, the service-address book and its
// file); the rest serve building, saving, signing and the tax services, and
// are kept as data with their defaults. Settings that a writer corrects or
// forwards to the component's signing facade have a setter; the others are
// plain members.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/codes/Conversions.h"
#include "framework/codes/EventTable.h"
#include "framework/codes/TimeZone.h"
#include "framework/component/SigningFacade.h"
#include "rtl/DateTime.h"

namespace framework {

class TOrqaDFe;
class TConfiguracoes;

// The alert pattern used when none (or one without any token) is set.
inline constexpr std::string_view kDefaultFormatoAlerta =
    "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& owner);
    virtual ~TGeralConf() = default;
    TGeralConf(const TGeralConf&) = delete;
    TGeralConf& operator=(const TGeralConf&) = delete;

    virtual void CopyFrom(const TGeralConf& other);

    TSSLLib SSLLib() const { return sslLib_; }
    void SetSSLLib(TSSLLib value);  // also forwarded to the signing facade

    TzorTipoEmissao FormaEmissao() const { return formaEmissao_; }
    void SetFormaEmissao(TzorTipoEmissao value);
    int FormaEmissaoCodigo() const { return formaEmissaoCodigo_; }  // 1 for teNormal

    // The stored pattern, or kDefaultFormatoAlerta when it is empty or holds
    // none of %TAGNIVEL% %TAG% %ID% %MSG% %DESCRICAO%.
    std::string GetFormatoAlerta() const;
    void SetFormatoAlerta(std::string value) { formatoAlerta_ = std::move(value); }

    bool Salvar = true;
    bool ExibirErroSchema = true;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool ValidarDigest = true;

protected:
    TConfiguracoes& Owner() const { return owner_; }

private:
    TConfiguracoes& owner_;
    TSSLLib sslLib_ = TSSLLib::libCapicomKestoSoap;
    TzorTipoEmissao formaEmissao_ = TzorTipoEmissao::teNormal;
    int formaEmissaoCodigo_ = 1;
    std::string formatoAlerta_{kDefaultFormatoAlerta};
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& owner);
    virtual ~TWebServicesConf() = default;
    TWebServicesConf(const TWebServicesConf&) = delete;
    TWebServicesConf& operator=(const TWebServicesConf&) = delete;

    // The whole text of the service file (Arquivos.IniServicos) when it is
    // named and exists, its lines joined with CR LF; empty otherwise.
    virtual std::string ReadParamsFromFile() const;
    // The compiled-in resource named ResourceName; rtl::EResNotFound when the
    // program carries none.
    virtual std::string ReadParamsFromResource() const;
    // Everything but TimeOut, QuebradeLinha and TimeZoneConf.
    virtual void CopyFrom(const TWebServicesConf& other);
    // Params := the service file's text, or the resource's when the file
    // gives nothing.
    virtual void LoadServiceParams();

    // Only the 27 state abbreviations (exact letter case) are taken; any
    // other value is ignored.
    const std::string& UF() const { return uf_; }
    void SetUF(const std::string& value);
    int UFCodigo() const { return ufCodigo_; }

    TzorTipoAmbiente Ambiente() const { return ambiente_; }
    void SetAmbiente(TzorTipoAmbiente value);
    int AmbienteCodigo() const { return ambienteCodigo_; }  // 1 production, 2 homologation

    // Stored and forwarded to the signing facade.
    const std::string& ProxyHost() const { return proxyHost_; }
    const std::string& ProxyPort() const { return proxyPort_; }
    const std::string& ProxyUser() const { return proxyUser_; }
    const std::string& ProxyPass() const { return proxyPass_; }
    void SetProxyHost(const std::string& value);
    void SetProxyPort(const std::string& value);
    void SetProxyUser(const std::string& value);
    void SetProxyPass(const std::string& value);
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int value);

    int Tentativas() const { return tentativas_; }
    void SetTentativas(int value);  // 0 or less becomes 5
    unsigned IntervaloTentativas() const { return intervaloTentativas_; }
    void SetIntervaloTentativas(unsigned value);  // at least 1000

    // The service-address book's lines once loaded (TOrqaDFe::LoadServiceBook).
    const std::vector<std::string>& Params() const { return params_; }
    void SetParams(const std::vector<std::string>& lines) { params_ = lines; }
    // Params from a text: its lines at CR LF, CR or LF.
    void SetParamsText(std::string_view text);
    std::string ParamsText() const;  // the lines joined with CR LF

    bool Visualizar = false;
    unsigned AguardarConsultaRet = 0;
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    std::string QuebradeLinha = "|";
    TTimeZoneConf TimeZoneConf;
    // The compiled-in resource holding the default service-address book, and
    // the base name of the service file.
    std::string ResourceName = "OrqaServicos";

private:
    TSigningFacade* Facade() const;

    TConfiguracoes& owner_;
    std::string uf_ = "SP";
    int ufCodigo_ = 35;
    TzorTipoAmbiente ambiente_ = TzorTipoAmbiente::taHomologacao;
    int ambienteCodigo_ = 2;
    std::string proxyHost_, proxyPort_, proxyUser_, proxyPass_;
    int timeOut_ = 5000;
    int tentativas_ = 5;
    unsigned intervaloTentativas_ = 1000;
    std::vector<std::string> params_;
};

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& owner);
    virtual ~TCertificadosConf() = default;
    TCertificadosConf(const TCertificadosConf&) = delete;
    TCertificadosConf& operator=(const TCertificadosConf&) = delete;

    virtual void CopyFrom(const TCertificadosConf& other);

    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    void SetArquivoPFX(const std::string& value);
    const std::string& DadosPFX() const { return dadosPFX_; }
    void SetDadosPFX(const std::string& value);
    // Stored without blanks, upper-cased.
    const std::string& NumeroSerie() const { return numeroSerie_; }
    void SetNumeroSerie(const std::string& value);
    // The password is kept only scrambled, with a key made at run time.
    std::string GetSenha() const;
    void SetSenha(const std::string& value);

    bool VerificarValidade = true;

private:
    TSigningFacade* Facade() const;

    TConfiguracoes& owner_;
    std::string arquivoPFX_, dadosPFX_, numeroSerie_;
    std::string senhaKey_, senhaScrambled_;
};

class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& owner);
    virtual ~TArquivosConf() = default;
    TArquivosConf(const TArquivosConf&) = delete;
    TArquivosConf& operator=(const TArquivosConf&) = delete;

    virtual void CopyFrom(TArquivosConf& other);

    // An empty folder becomes the program's folder + "Docs" (or "Schemas");
    // the value is trimmed, given a trailing delimiter and stored back.
    std::string GetPathSalvar();
    void SetPathSalvar(std::string value) { pathSalvar_ = std::move(value); }
    std::string GetPathSchemas();
    void SetPathSchemas(std::string value) { pathSchemas_ = std::move(value); }
    // An empty name becomes the program's folder + the resource name +
    // ".ini" and is stored back.
    std::string GetIniServicos();
    void SetIniServicos(std::string value) { iniServicos_ = std::move(value); }

    // The storage folder for a document: the base (PathSalvar when empty),
    // then, as configured, the CNPJ's digits, the model name, the year and
    // month (yyyymm, unless the folder already holds it) and the literal
    // (unless the folder already ends with it). The folder is created with
    // its parents (rtl::EInOutError when that fails) and returned without a
    // trailing delimiter. A date of 0 means today.
    virtual std::string BuildStoragePath(const std::string& base, const std::string& literal,
                                         rtl::TDateTime date, const std::string& cnpj);

    // The events' folder: the storage folder with the literal "Evento" and,
    // when AdicionarLiteral, the event type's word below it (created;
    // rtl::EInOutError when that fails).
    std::string BuildEventPath(const std::string& base, TzorTpEvento eventType,
                               const std::string& cnpj, rtl::TDateTime date);
    // The downloads' folder: the storage folder with the literal "Down" under
    // the download folder (PathSalvar when empty, stored back), with the
    // name without accents below it when separating by name.
    std::string BuildDownloadPath(std::string& pathDownload, bool separarPorNome,
                                  const std::string& name, const std::string& cnpj,
                                  rtl::TDateTime date);

    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    bool SepararPorMes = false;

protected:
    TConfiguracoes& Owner() const { return owner_; }

private:
    TConfiguracoes& owner_;
    std::string pathSalvar_, pathSchemas_, iniServicos_;
};

class TConfiguracoes {
public:
    // Raises EOrqaDFeException "Owner de TConfiguracoes deve ser do tipo
    // TOrqaDFe" without an owner.
    explicit TConfiguracoes(TOrqaDFe* owner);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    // Each part copies the other root's part.
    virtual void CopyFrom(TConfiguracoes& other);

    TOrqaDFe& Owner() const { return *owner_; }
    TGeralConf& Geral() const { return *geral_; }
    TWebServicesConf& WebServices() const { return *webServices_; }
    TCertificadosConf& Certificados() const { return *certificados_; }
    TArquivosConf& Arquivos() const { return *arquivos_; }

    static std::unique_ptr<TGeralConf> CreateGeneralSettings(TConfiguracoes& owner);
    static std::unique_ptr<TWebServicesConf> CreateWebServicesSettings(TConfiguracoes& owner);
    static std::unique_ptr<TCertificadosConf> CreateCertificateSettings(TConfiguracoes& owner);
    static std::unique_ptr<TArquivosConf> CreateFileSettings(TConfiguracoes& owner);

    // How a document kind makes its own parts; created in the order general,
    // web services, certificates, files.
    struct PartFactories {
        std::unique_ptr<TGeralConf> (*general)(TConfiguracoes&) = &CreateGeneralSettings;
        std::unique_ptr<TWebServicesConf> (*webServices)(TConfiguracoes&) = &CreateWebServicesSettings;
        std::unique_ptr<TCertificadosConf> (*certificates)(TConfiguracoes&) = &CreateCertificateSettings;
        std::unique_ptr<TArquivosConf> (*files)(TConfiguracoes&) = &CreateFileSettings;
    };

protected:
    TConfiguracoes(TOrqaDFe* owner, const PartFactories& factories);

private:
    TOrqaDFe* owner_;
    std::unique_ptr<TGeralConf> geral_;
    std::unique_ptr<TWebServicesConf> webServices_;
    std::unique_ptr<TCertificadosConf> certificados_;
    std::unique_ptr<TArquivosConf> arquivos_;
};

}  // namespace framework
