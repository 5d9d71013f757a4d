#pragma once
// TOrqaNFe: the NF-e and NFC-e document component. It owns the NF-e
// configuration and the collection of loaded documents, holds the link to
// one print component (DANFE or NFC-e receipt), and computes what the
// printouts need from the service-address book and the model: the NFC-e
// consultation address, the NFC-e QR-code address and the DANFE contingency
// data.
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/OrqaDFe.h"
#include "nfe/NFeConfiguracoes.h"
#include "nfe/NFeException.h"
#include "nfe/NFePrinter.h"
#include "nfe/NotasFiscais.h"
#include "rtl/DateTime.h"

namespace nfe {

class TNFe;

class TOrqaNFe : public framework::TOrqaDFe {
public:
    TOrqaNFe();
    ~TOrqaNFe() override;

    // "OrqaNFe Ver: 2.0.0a".
    std::string GetAbout() const override;
    // "NFCe" for an NFC-e configuration, "NFe" otherwise.
    std::string GetModelName() const override;
    // The national NF-e layout's namespace.
    std::string GetNamespaceUri() const override;
    // The schema of a known service name ("" for the NFC-e address keys).
    std::string GetServiceSchemaName(std::string_view service) const override;

    TConfiguracoesNFe& Configuracoes() const {
        return static_cast<TConfiguracoesNFe&>(TOrqaDFe::Configuracoes());
    }
    TNotasFiscais& Documents() { return *documents_; }
    const TNotasFiscais& Documents() const { return *documents_; }

    // The linked print component (not owned); see nfe/NFePrinter.h.
    INFePrinter* DANFE() const { return danfe_; }
    void SetDANFE(INFePrinter* printer);

    // The 36 digits a DANFE prints as its contingency barcode: UF (99 for a
    // recipient abroad, else the first two digits of the recipient's, for an
    // exit, or the issuer's municipality code), emission type (2, 5, 6, 7 or
    // 0), recipient's CNPJ/CPF (14), vNF in cents (14), own ICMS and ICMS ST
    // flags (1 present, 2 absent), day of emission (2) and the check digit.
    std::string ContingencyKey(const TNFe& nfe) const;

    // The state's NFC-e consultation address (section NFCe_<UF>_<P|H>).
    std::string LookUpNfceConsultationUrl(int cUF, framework::TzorTipoAmbiente environment);
    // The NFC-e QR-code address: the state's base address, "?" (or "&" when
    // it already holds one) and the parameters chNFe, nVersao=100, tpAmb,
    // cDest (when there is a recipient), dhEmi and digVal (hexadecimal; lower
    // case for SP, PR and MS), vNF and vICMS ("." decimals), cIdToken and
    // cHashQRCode, the SHA-1 of the parameters followed by the token id and
    // the CSC. The CSC itself is never written into the address. dhEmi
    // carries `dhEmiUtcOffset`, the offset the document wrote it with, or
    // when that is empty the state's by the time-zone setting.
    std::string BuildQrCodeUrl(int cUF, framework::TzorTipoAmbiente environment,
                               const std::string& digestValue, double vICMS, double vNF,
                               rtl::TDateTime dhEmi, const std::string& recipientId,
                               const std::string& accessKey, std::string_view dhEmiUtcOffset = {});

    // Protocol status sets, by the one table of answers
    // (framework/codes/ProtocolStatus.h): confirmed and processed, the
    // authorised and denied answers (100, 150; 110, 205, 301, 302, 303);
    // cancelled (101, 135, 151, 155).
    static bool IsConfirmedStatus(int cStat);
    static bool IsProcessedStatus(int cStat);
    using TOrqaDFe::IsCancelledStatus;

    // Tax-service side: a service's address and version for the configured
    // UF (the contingency authority under SVC-AN / SVC-RS emission),
    // layout version and environment; its schema file; whether its messages
    // travel in an envelope.
    std::string LookUpWebServiceUrl(int serviceKind);
    std::string LookUpServiceVersionText(int serviceKind);
    std::string FindServiceSchemaFile(int serviceKind, double version);
    static bool ServiceEnvelopeFlag(TzorVersaoDF version, TzorModeloDF model, int cUF);

private:
    static std::unique_ptr<framework::TConfiguracoes> CreateNFeConfiguration(framework::TOrqaDFe* owner);
    std::string ConfiguredServiceUf() const;

    std::unique_ptr<TNotasFiscais> documents_;
    INFePrinter* danfe_ = nullptr;
};

// Check digit of the 35-digit contingency data (weights 4 3 2 9 8 ... from
// the left). `ok` is false unless the text has exactly 35 digits; with fewer
// the digit is 0.
int NfeContingencyCheckDigit(std::string_view text, bool& ok);

}  // namespace nfe
