/*
 * The base document component. It owns the settings root and the signing facade, sends documents
 * by mail through a linked mail component, and finds tax-service addresses and versions in the
 * service-address book. It also finds schema files by version, saves text files and reports errors
 * through OnGerarLog. The constructor makes the settings before the facade and then copies the
 * signing settings into it; after that, setter calls forward to the facade directly. The book is
 * filled lazily on the first lookup, and errors either go to the log handler or are raised as
 * EOrqaDFeException.
 */
#include "framework/component/OrqaDFe.h"

#include <algorithm>

#include "framework/DFeException.h"
#include "framework/Util.h"
#include "framework/codes/ProtocolStatus.h"
#include "framework/component/OrqaMail.h"
#include "framework/xml/XmlText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace framework {

// Always two decimals with '.': 4 gives "4.00" and 3.1 gives "3.10". Both the book's keys and the
// schema names are built with it.
std::string TOrqaDFe::VersionText(double version) { return FormatFloatWithDecimalChar('.', "0.00", version); }

std::unique_ptr<TConfiguracoes> TOrqaDFe::CreateConfiguration(TOrqaDFe* owner) {
    return std::make_unique<TConfiguracoes>(owner);
}

TOrqaDFe::TOrqaDFe() : TOrqaDFe(&TOrqaDFe::CreateConfiguration) {}

TOrqaDFe::TOrqaDFe(ConfigurationFactory createConfiguration) {
    // The settings are made while signingFacade_ is still empty, so everything the facade needs
    // from them is copied explicitly once the facade exists.
    configuracoes_ = createConfiguration(this);
    signingFacade_ = std::make_unique<TSigningFacade>();
    TConfiguracoes& c = *configuracoes_;
    TSigningFacade& f = *signingFacade_;
    f.ArquivoPFX = c.Certificados().ArquivoPFX();
    f.DadosPFX = c.Certificados().DadosPFX();
    f.NameSpaceURI = GetNamespaceUri();  // the base's: the subclass is not made yet
    f.NumeroSerie = c.Certificados().NumeroSerie();
    f.Senha = c.Certificados().GetSenha();
    f.ProxyHost = c.WebServices().ProxyHost();
    f.ProxyPort = c.WebServices().ProxyPort();
    f.ProxyUser = c.WebServices().ProxyUser();
    f.ProxyPass = c.WebServices().ProxyPass();
    f.TimeOut = c.WebServices().TimeOut();
    f.SSLLib = c.Geral().SSLLib();
    // Fixes the default name of the service file now, and holds the file's
    // text until the first look-up loads the book.
    serviceBook_.SetFileName(c.Arquivos().GetIniServicos());
    serviceBook_.SetText(c.WebServices().ReadParamsFromFile());
}

TOrqaDFe::~TOrqaDFe() {
    // Unregisters from the mail component so that it stops notifying this one.
    if (mail_) mail_->RemoveFreeNotification(this);
}

std::string TOrqaDFe::GetAbout() const { return "OrqaDFe Ver: 0.1.0a"; }

// The base names no model, namespace or service schema. With these empty results, LookUpService
// skips its schema step and the model folder level adds no name.
std::string TOrqaDFe::GetModelName() const { return {}; }

std::string TOrqaDFe::GetNamespaceUri() const { return {}; }

std::string TOrqaDFe::GetServiceSchemaName(std::string_view) const { return {}; }

// ---- Mail -----------------------------------------------------------------

void TOrqaDFe::SetMAIL(TOrqaMail* mail) {
    // Registration is swapped: the old mail component stops notifying this one and the new one
    // starts.
    if (mail == mail_) return;
    if (mail_) mail_->RemoveFreeNotification(this);
    mail_ = mail;
    if (mail_) mail_->FreeNotification(this);
}

void TOrqaDFe::Notification(TOrqaMail* removed) {
    // Any removal notice drops the link while one is held, after which sends raise "Componente
    // OrqaMail não associado".
    if (removed && mail_) mail_ = nullptr;
}

void TOrqaDFe::SendDocumentByMail(const std::string& recipients, const std::string& subject,
                                  const std::vector<std::string>& bodyLines,
                                  const std::vector<std::string>& copies,
                                  const std::vector<std::string>& attachments,
                                  const std::string* streamBytes, const std::string& streamName) {
    // Status 9 is set for the send and set back to 0 whether sending succeeds or throws; the
    // exception is passed on unchanged.
    SetStatus(9);
    try {
        SendThroughMail(recipients, subject, bodyLines, copies, attachments, streamBytes, streamName);
    } catch (...) {
        SetStatus(0);
        throw;
    }
    SetStatus(0);
}

void TOrqaDFe::SetStatus(int value) {
    // Setting the same value again doesn't fire OnStatusChange; only a change does.
    if (value == status_) return;
    status_ = value;
    if (OnStatusChange) OnStatusChange();
}

bool TOrqaDFe::IsCancelledStatus(int cStat) { return framework::IsCancelledStatus(cStat); }

void TOrqaDFe::SendThroughMail(const std::string& recipients, const std::string& subject,
                               const std::vector<std::string>& bodyLines,
                               const std::vector<std::string>& copies,
                               const std::vector<std::string>& attachments,
                               const std::string* streamBytes, const std::string& streamName) {
    if (!mail_) throw EOrqaDFeException("Componente OrqaMail não associado");
    mail_->Clear();
    std::vector<std::string> addresses;
    // A single ';' anywhere makes ';' the only separator, so "a;b,c" gives "a" and "b,c";
    // otherwise ',' splits the list. Double quotes group text that holds the separator.
    const char delimiter = recipients.find(';') != std::string::npos ? ';' : ',';
    SplitDelimitedText(recipients, addresses, '"', delimiter);
    for (const std::string& a : addresses) mail_->AddAddress(a);
    mail_->Subject = subject;
    std::string body;
    // Lines are joined with CR LF and no trailing break; the alternative body is the same text
    // with markup tags stripped.
    for (size_t i = 0; i < bodyLines.size(); ++i) {
        if (i > 0) body += "\r\n";
        body += bodyLines[i];
    }
    mail_->Body = body;
    mail_->AltBody = StripMarkupTags(body);
    // The in-memory attachment, when given, is added before the file attachments, and carbon
    // copies are added after them.
    if (streamBytes) mail_->AddAttachmentData(streamName, *streamBytes);
    for (const std::string& file : attachments) mail_->AddAttachmentFile(file);
    for (const std::string& copy : copies) mail_->AddCC(copy);
    mail_->Send();
}

// ---- Service-address book -------------------------------------------------

void TOrqaDFe::LoadServiceBook(bool onlyIfNeeded) {
    // With onlyIfNeeded, a loaded book is kept. Otherwise the book is rebuilt from the current
    // Params, which are read from file or resource only when empty.
    if (onlyIfNeeded && serviceBookLoaded_) return;
    TWebServicesConf& ws = configuracoes_->WebServices();
    if (ws.Params().empty()) ws.LoadServiceParams();
    // These lines replace the text the constructor gave the book from the service file.
    serviceBook_.SetLines(ws.Params());
    serviceBookLoaded_ = true;
}

void TOrqaDFe::ReadServiceKey(std::string_view section, std::string_view service,
                              std::string& address, double& version) {
    // The address is cleared first, so a missing section returns an empty address and leaves
    // version as the caller passed it.
    address.clear();
    const double requested = version;
    double found = 0;
    LoadServiceBook(true);
    if (!serviceBook_.SectionExists(section)) return;

    std::string key = std::string(service) + "_" + VersionText(requested);
    // An exact key such as "Svc_4.00" with a non-empty value wins outright.
    if (!serviceBook_.ReadString(section, key).empty()) found = requested;
    if (found == 0) {
        const std::string prefix = std::string(service) + "_";
        // Otherwise the highest version among the "service_" keys that doesn't exceed the request
        // is taken. Asked for 3.10 with keys Svc_2.00, Svc_3.00 and Svc_4.00, it picks Svc_3.00
        // and version becomes 3.
        for (const TServiceBook::Entry& e : serviceBook_.Entries(section)) {
            if (!rtl::StartsWith(e.key, prefix)) continue;
            const double v = ParseFloatOrDefault(std::string_view(e.key).substr(prefix.size()), 0);
            if (v > found && v <= requested) {
                found = v;
                key = e.key;
            }
        }
    }
    version = found;
    // When no versioned key is found, version becomes 0 and the plain service key is read. A
    // request of 0 always ends here unless a "Svc_0.00" key holds a value.
    address = found > 0 ? serviceBook_.ReadString(section, key)
                        : serviceBook_.ReadString(section, service);
}

void TOrqaDFe::LookUpService(std::string_view model, std::string_view uf, std::string& address,
                             double& version, std::string_view service,
                             TzorTipoAmbiente environment) {
    if (model.empty()) throw EOrqaDFeException("ModeloDFe não pode ser vazio");
    if (uf.empty()) throw EOrqaDFeException("UF não pode ser vazia");
    // Sections are named model_uf_P for production and model_uf_H for any other environment, such
    // as "MOD_SP_H".
    const std::string section = std::string(model) + "_" + std::string(uf) + "_" +
                                (environment == TzorTipoAmbiente::taProducao ? "P" : "H");
    double w = version;
    ReadServiceKey(section, service, address, w);
    if (address.empty()) {
        // An empty address is an error only when the whole section is missing. An existing section
        // may instead name another one under "Usar", which is searched once with the originally
        // requested version.
        if (!serviceBook_.SectionExists(section))
            throw EOrqaDFeException("Sessão \"" + section + "\", não encontrada no arquivo \"" +
                                    configuracoes_->WebServices().ResourceName + "\"");
        const std::string other = serviceBook_.ReadString(section, "Usar");
        if (!other.empty()) {
            w = version;
            ReadServiceKey(other, service, address, w);
        }
    }
    // When a document kind names a schema for the service, the schema files decide the version. An
    // exact match keeps the requested one, a lower file found replaces it, and no match keeps the
    // book's. FindSchemaFile throws when the schema folder holds no .xsd files.
    const std::string schema = GetServiceSchemaName(service);
    if (!schema.empty()) {
        double schemaVersion = version;
        FindSchemaFile(schema, schemaVersion);
        if (schemaVersion > 0) w = schemaVersion;
    }
    version = w;
}

double TOrqaDFe::LookUpServiceVersion(std::string_view model, std::string_view uf, double version,
                                      std::string_view service, TzorTipoAmbiente environment) {
    // Version is taken by value, so the adjusted version is only returned, never written back to
    // the caller.
    std::string address;
    LookUpService(model, uf, address, version, service, environment);
    return version;
}

std::string TOrqaDFe::LookUpServiceUrl(std::string_view model, std::string_view uf, double version,
                                       std::string_view service, TzorTipoAmbiente environment) {
    // Same lookup, but it returns the address and discards the version.
    std::string address;
    LookUpService(model, uf, address, version, service, environment);
    return address;
}

// ---- Schema files ---------------------------------------------------------

std::string TOrqaDFe::FindSchemaFile(std::string_view name, double& version) {
    if (name.empty()) return {};
    const std::string folder = configuracoes_->Arquivos().GetPathSchemas();
    // The folder is listed once and the sorted list is cached; later calls reuse it, even after
    // PathSchemas changes.
    if (schemaFiles_.empty()) {
        ListMatchingFiles(folder + "*.xsd", schemaFiles_, false);
        if (schemaFiles_.empty())
            throw EOrqaDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" +
                                    rtl::PathToText(folder));
        std::sort(schemaFiles_.begin(), schemaFiles_.end(),
                  [](const std::string& a, const std::string& b) {
                      return rtl::AnsiCompareText(a, b) < 0;
                  });
    }
    // Version 0 looks for name.xsd and any other version for name_vX.XX.xsd, compared without
    // letter case; a hit returns with version unchanged.
    const std::string wanted = std::string(name) +
                               (version != 0 ? "_v" + VersionText(version) : std::string()) + ".xsd";
    for (const std::string& file : schemaFiles_)
        if (rtl::AnsiSameText(file, wanted)) return folder + file;

    double found = 0;
    std::string entry;
    if (version > 0) {
        const std::string prefix = std::string(name) + "_v";
        for (const std::string& file : schemaFiles_) {
            // The published names differ in letter case from the schemas'
            // ("cte_v3.00.xsd" for "CTe"): the prefix is compared without it.
            if (file.size() < prefix.size() + 4 ||
                !rtl::AnsiSameText(std::string_view(file).substr(0, prefix.size()), prefix))
                continue;
            // The version is the text between the prefix and the last four characters, which are
            // ".xsd", so "Doc_v3.00.xsd" yields 3.00. Asked for 3.10 with Doc_v2.00 and Doc_v3.00,
            // it chooses 3.00.
            const double v = ParseFloatOrDefault(
                std::string_view(file).substr(prefix.size(), file.size() - prefix.size() - 4), 0);
            if (v > found && v <= version) {
                found = v;
                entry = file;
            }
        }
    }
    // Nothing at or below the requested version, or a requested version of 0 or less, gives
    // version 0 and an empty path.
    version = found;
    return entry.empty() ? std::string() : folder + entry;
}

// ---- Files ----------------------------------------------------------------

bool TOrqaDFe::SaveTextFile(const std::string& fileName, std::string text, bool alreadyUtf8,
                            const std::string& folder) {
    try {
        // A missing file name is raised inside the try, so like every other failure it goes
        // through ReportError.
        const std::string name = rtl::ExtractFileName(fileName);
        if (name.empty()) throw EOrqaDFeException("Nome de arquivo não informado");
        std::string dir = rtl::ExtractFilePath(fileName);
        // The folder comes from the file name first, then from the folder argument, then from
        // PathSalvar.
        if (dir.empty()) dir = folder;
        if (dir.empty()) dir = configuracoes_->Arquivos().GetPathSalvar();
        dir = EnsureTrailingBackslash(dir);
        text = RemoveAllOccurrences("<-><->", text);
        // Text not yet in UTF-8, or text that already declares UTF-8, is converted by
        // EncodeXmlAsUtf8. UTF-8 text without that declaration only gets kUtf8Declaration put in
        // front.
        if (!alreadyUtf8 || IsUtf8Declared(text))
            text = EncodeXmlAsUtf8(text);
        else
            text = std::string(kUtf8Declaration) + text;
        if (!rtl::DirectoryExists(dir) && !rtl::ForceDirectories(dir))
            throw rtl::EInOutError("Não foi possível criar a pasta " + rtl::PathToText(dir));
        WriteTextToFile(dir + name, text, false, false);
        return true;
    } catch (const std::exception& e) {
        // ReportError raises EOrqaDFeException unless the log handler marks the message handled,
        // so false is returned only in that case.
        ReportError("Erro ao salvar.", &e);
        return false;
    }
}

// ---- Errors ---------------------------------------------------------------

void TOrqaDFe::NotifyLog(const std::string& message, bool& handled) {
    // handled starts false, and an empty message or a missing handler leaves it false.
    handled = false;
    if (!message.empty() && OnGerarLog) OnGerarLog(message, handled);
}

void TOrqaDFe::ReportError(const std::string& message, const std::exception* error) {
    std::string text = message;
    // The exception text follows on a new line. The log receives it with an "ERRO: " prefix, while
    // the raised exception carries it without one.
    if (error) text += "\r\n" + std::string(error->what());
    bool handled = false;
    NotifyLog("ERRO: " + text, handled);
    if (!handled) throw EOrqaDFeException::CreatePlain(text);
}

}  // namespace framework
