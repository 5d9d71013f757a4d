#pragma once
// TOrqaDFe: the base of the document components (NF-e, CT-e). It owns the
// configuration, keeps the service-address book and looks addresses up in
// it, saves XML text files, finds schema files by name and version, and
// reports errors through one routine that lets the log event see them first.
//
// It also holds the link to a mail component and the signing facade of the
// tax-service side, which the viewer never uses.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/codes/Conversions.h"
#include "framework/component/Configuracoes.h"
#include "framework/component/ServiceBook.h"
#include "framework/component/SigningFacade.h"

namespace framework {

class TOrqaMail;

// The log event: sees every log message and may mark an error handled.
using TOrqaGravarLog = std::function<void(const std::string& message, bool& handled)>;
// The tax-service side's event for a failed transmission: the HTTP status,
// the address and the message; it may ask for a retry and mark the error
// handled. Kept for the settings' sake: the program never transmits.
using TOrqaDFeOnTransmitError = std::function<void(int httpStatus, const std::string& url,
                                                   const std::string& message, bool& retry,
                                                   bool& handled)>;

// What design tools show about the components; it has no behaviour.
enum class TOrqaAboutInfo { OrqaAbout };

// The root of the components: one setting that only design tools show.
class TOrqaComponent {
public:
    virtual ~TOrqaComponent() = default;
    TOrqaAboutInfo AboutOrqa = TOrqaAboutInfo::OrqaAbout;
};

class TOrqaDFe : public TOrqaComponent {
public:
    TOrqaDFe();
    ~TOrqaDFe() override;
    TOrqaDFe(const TOrqaDFe&) = delete;
    TOrqaDFe& operator=(const TOrqaDFe&) = delete;

    // "OrqaDFe Ver: 0.1.0a".
    virtual std::string GetAbout() const;
    std::string About() const { return GetAbout(); }

    TConfiguracoes& Configuracoes() const { return *configuracoes_; }

    // Fills the book from WebServices.Params, loading those first (service
    // file beside the program, else the compiled-in resource) when they are
    // empty. With `onlyIfNeeded` nothing happens once the book is loaded.
    // (Until then the book holds the service file as it stood when the
    // component was created, or nothing.)
    virtual void LoadServiceBook(bool onlyIfNeeded);
    // The model name of the book's sections and of storage folders ("" here).
    virtual std::string GetModelName() const;
    // The XML namespace of the document family ("" here).
    virtual std::string GetNamespaceUri() const;
    // Sends a message through the linked mail component, with the status at
    // 9 while it runs (back to 0 afterwards, also on failure): recipients split at
    // ";" when the text holds one, else at ","; the body lines as the body
    // and, without markup tags, as the plain-text body; the stream's bytes
    // under their name and the listed files attached; the copies added.
    // EOrqaDFeException "Componente OrqaMail não associado" without one.
    virtual void SendDocumentByMail(const std::string& recipients, const std::string& subject,
                                    const std::vector<std::string>& bodyLines,
                                    const std::vector<std::string>& copies,
                                    const std::vector<std::string>& attachments,
                                    const std::string* streamBytes, const std::string& streamName);
    // The schema base name of a service ("" here).
    virtual std::string GetServiceSchemaName(std::string_view service) const;
    // The version that LookUpService settles on / the address it finds.
    virtual double LookUpServiceVersion(std::string_view model, std::string_view uf, double version,
                                        std::string_view service, TzorTipoAmbiente environment);
    virtual std::string LookUpServiceUrl(std::string_view model, std::string_view uf, double version,
                                         std::string_view service, TzorTipoAmbiente environment);

    // The address of `service` in `section` for the version: the key
    // service + "_" + version ("0.00") when it has a value; otherwise the key
    // of the greatest version above 0 that is not above the requested one;
    // otherwise the key of the service name alone. `version` becomes the
    // version found (0 for the key without version); a missing section
    // leaves `address` empty and `version` unchanged.
    void ReadServiceKey(std::string_view section, std::string_view service, std::string& address,
                        double& version);
    // Section model_UF_P (production) or model_UF_H, then its "Usar" section
    // once when the address is still empty. EOrqaDFeException for an empty
    // model or UF, and for a missing section when no address was found.
    void LookUpService(std::string_view model, std::string_view uf, std::string& address,
                       double& version, std::string_view service, TzorTipoAmbiente environment);

    // A version as the book's keys and the schema files write it ("3.10").
    static std::string VersionText(double version);

    // The schema file for a name and version (the greatest version not above
    // the requested one when the exact one is missing), letter case ignored;
    // "" when none. `version` becomes the version found (0 when none). The
    // folder's list is made on first use ("Nenhum arquivo de Schema
    // encontrado na pasta: " when it holds no schema) and kept.
    std::string FindSchemaFile(std::string_view name, double& version);

    // Writes an XML text as UTF-8 into folder + file name (the folder from
    // the name, else `folder`, else Arquivos.PathSalvar; created when
    // missing). Failures go through ReportError("Erro ao salvar.", ...):
    // false when the log event marks them handled.
    bool SaveTextFile(const std::string& fileName, std::string text, bool alreadyUtf8,
                      const std::string& folder);

    // handled := false; the log event sees a non-empty message.
    void NotifyLog(const std::string& message, bool& handled);
    // The log event sees "ERRO: " + the message (and the exception's
    // message on a new line); unless handled, EOrqaDFeException is raised
    // with the message.
    void ReportError(const std::string& message, const std::exception* error = nullptr);

    // The status code: 0 at rest; OnStatusChange fires when it changes.
    int Status() const { return status_; }
    void SetStatus(int value);

    // Protocol status of a cancelled document: 101, 151, 155.
    static bool IsCancelledStatus(int cStat);

    // The linked mail component (not owned); cleared when it is destroyed.
    TOrqaMail* MAIL() const { return mail_; }
    void SetMAIL(TOrqaMail* mail);
    // A linked component is being destroyed.
    virtual void Notification(TOrqaMail* removed);

    TSigningFacade& SigningFacade() { return *signingFacade_; }
    // The facade once the constructor has made it; null while the
    // configuration is being created.
    TSigningFacade* SigningFacadeIfCreated() { return signingFacade_.get(); }

    const TServiceBook& ServiceBook() const { return serviceBook_; }
    bool ServiceBookLoaded() const { return serviceBookLoaded_; }
    const std::vector<std::string>& SchemaFiles() const { return schemaFiles_; }

    // The event the signing facade runs before it signs (kept in the facade).
    const TOrqaAntesDeAssinar& GetOnAntesDeAssinar() const { return signingFacade_->OnAntesDeAssinar; }
    void SetOnAntesDeAssinar(TOrqaAntesDeAssinar handler) {
        signingFacade_->OnAntesDeAssinar = std::move(handler);
    }

    TOrqaGravarLog OnGerarLog;
    TOrqaDFeOnTransmitError OnTransmitError;  // stored; never fired here
    std::function<void()> OnStatusChange;

protected:
    // The document kinds make their own configuration root.
    using ConfigurationFactory = std::unique_ptr<TConfiguracoes> (*)(TOrqaDFe* owner);
    explicit TOrqaDFe(ConfigurationFactory createConfiguration);
    static std::unique_ptr<TConfiguracoes> CreateConfiguration(TOrqaDFe* owner);

private:
    // SendDocumentByMail without the status.
    void SendThroughMail(const std::string& recipients, const std::string& subject,
                         const std::vector<std::string>& bodyLines, const std::vector<std::string>& copies,
                         const std::vector<std::string>& attachments, const std::string* streamBytes,
                         const std::string& streamName);

    std::unique_ptr<TConfiguracoes> configuracoes_;
    std::unique_ptr<TSigningFacade> signingFacade_;
    TOrqaMail* mail_ = nullptr;
    std::vector<std::string> schemaFiles_;
    TServiceBook serviceBook_;
    bool serviceBookLoaded_ = false;
    int status_ = 0;
};

}  // namespace framework
