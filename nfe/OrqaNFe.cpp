/*
 * Implements the NF-e component. It creates its configuration and document collection, keeps one
 * print link, and derives printout data. BuildQrCodeUrl joins the state's base address with query
 * parameters and a SHA-1 over them, a token id and the CSC. ContingencyKey packs fixed-width model
 * fields and appends a check digit. Service lookups use the configured model, UF, layout version
 * and environment.
 */
#include "nfe/OrqaNFe.h"

#include <cmath>

#include <openssl/evp.h>

#include "framework/Util.h"
#include "framework/codes/AccessKey.h"
#include "framework/codes/CheckDigits.h"
#include "framework/codes/ProtocolStatus.h"
#include "framework/codes/TimeZone.h"
#include "framework/codes/UfCodes.h"
#include "framework/codes/UfTable.h"
#include "framework/component/ComponentLink.h"
#include "nfe/NFeServices.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace nfe {

using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;

namespace {

constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
// Stands between the CNPJ root and the year in the token made up when no CSC
// is configured.
constexpr std::string_view kSubstituteTokenConstant = "QR";

std::string Sha1Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha1(), nullptr) != 1)
        throw EOrqaNFeException("Falha ao calcular o SHA-1 do QR-Code");
    return framework::ConvertBytesToHex(
        std::string_view(reinterpret_cast<const char*>(digest), length));
}

// The amount with two decimals and "." as the decimal separator, whatever
// the settings in force.
std::string QrCodeAmount(double value) {
    // FormatFloat follows the separator in force, so "," becomes "."; 12.5 gives "12.50".
    return rtl::ReplaceAll(rtl::FormatFloat("0.00", value), ",", ".");
}

// Amount in cents, halves to even, from the four-place fixed point.
std::int64_t CentsHalfEven(rtl::Currency amount) {
    const std::int64_t raw = amount.Raw();
    // Division truncates toward zero, so a negative raw value leaves a negative rest, which is
    // folded back below.
    std::int64_t cents = raw / 100;
    std::int64_t rest = raw % 100;
    if (rest < 0) {  // keep the rest non-negative
        rest += 100;
        --cents;
    }
    // Ties go to the even cent. Raw 12350 gives 123, rest 50, odd, so 124. Raw 12250 stays 122.
    // Raw -12350 folds to -124 with rest 50, already even.
    if (rest > 50 || (rest == 50 && (cents % 2 != 0))) ++cents;
    return cents;
}

}  // namespace

// ---- Construction and links -----------------------------------------------

std::unique_ptr<framework::TConfiguracoes> TOrqaNFe::CreateNFeConfiguration(framework::TOrqaDFe* owner) {
    return std::make_unique<TConfiguracoesNFe>(owner);
}

// The collection is created last and receives this component as its owner.
TOrqaNFe::TOrqaNFe() : TOrqaDFe(&TOrqaNFe::CreateNFeConfiguration) {
    SigningFacade().NameSpaceURI = GetNamespaceUri();
    documents_ = std::make_unique<TNotasFiscais>(this);
}

// The print link is cleared before the collection is destroyed.
TOrqaNFe::~TOrqaNFe() {
    SetDANFE(nullptr);
    documents_.reset();
}

std::string TOrqaNFe::GetAbout() const { return "OrqaNFe Ver: 2.0.0a"; }

std::string TOrqaNFe::GetModelName() const { return ModeloDFName(Configuracoes().Geral().ModeloDF()); }

std::string TOrqaNFe::GetNamespaceUri() const { return std::string(kNamespaceNFe); }

std::string TOrqaNFe::GetServiceSchemaName(std::string_view service) const {
    bool ok = false;
    const int kind = DecodeServiceNFe(service, ok);
    return ok ? SchemaNFeName(ServiceSchemaNFe(kind)) : std::string();
}

void TOrqaNFe::SetDANFE(INFePrinter* printer) {
    framework::RelinkPartner<TOrqaNFe>(danfe_, printer, this, &INFePrinter::OrqaNFe, &INFePrinter::SetOrqaNFe);
}

// ---- Status sets ----------------------------------------------------------

bool TOrqaNFe::IsConfirmedStatus(int cStat) {
    return framework::IsAuthorisedStatus(cStat) || framework::IsDeniedStatus(cStat);
}

bool TOrqaNFe::IsProcessedStatus(int cStat) { return IsConfirmedStatus(cStat); }


// ---- NFC-e addresses ------------------------------------------------------

std::string TOrqaNFe::LookUpNfceConsultationUrl(int cUF, TzorTipoAmbiente environment) {
    // Version 0 is passed here, where LookUpWebServiceUrl passes the configured layout version.
    return LookUpServiceUrl("NFCe", framework::LookupUfAbbreviation(cUF), 0, "URL-ConsultaNFCe",
                            environment);
}

std::string TOrqaNFe::BuildQrCodeUrl(int cUF, TzorTipoAmbiente environment,
                                     const std::string& digestValue, double vICMS, double vNF,
                                     rtl::TDateTime dhEmi, const std::string& recipientId,
                                     const std::string& accessKey, std::string_view dhEmiUtcOffset) {
    const std::string base =
        LookUpServiceUrl("NFCe", framework::LookupUfAbbreviation(cUF), 0, "URL-QRCode", environment);
    const std::string key = framework::ExtractDigits(accessKey);
    const std::string recipient = rtl::Trim(recipientId);

    // A caller's offset wins; otherwise the state's offset at dhEmi is used.
    const std::string offset = !dhEmiUtcOffset.empty()
                                   ? std::string(dhEmiUtcOffset)
                                   : framework::UtcOffsetForUf(framework::UfCodeToAbbreviation(cUF), dhEmi);
    std::string dateHex = framework::ConvertBytesToHex(framework::FormatXmlDateTime(dhEmi) + offset);
    std::string digestHex = framework::ConvertBytesToHex(digestValue);
    // These three state codes get lower-case hex for both the date and the digest.
    if (cUF == 35 || cUF == 41 || cUF == 50) {
        dateHex = rtl::LowerCase(dateHex);
        digestHex = rtl::LowerCase(digestHex);
    }

    std::int64_t idNumber = 0;
    // A missing or non-numeric IdCSC counts as 0; id 1 gives "000001".
    if (!rtl::TryStrToInt64(Configuracoes().Geral().IdCSC(), idNumber)) idNumber = 0;
    const std::string tokenId = framework::ZeroPadNumber(idNumber, 6);

    std::string csc = Configuracoes().Geral().CSC();
    // Without a CSC, a substitute is built from the key digits 7 to 14, "QR", the key digits 3 and
    // 4, and the last four of the token id ("000123" gives "0123").
    if (csc.empty())
        csc = rtl::Copy(key, 7, 8) + std::string(kSubstituteTokenConstant) + rtl::Copy(key, 3, 2) +
              rtl::Copy(tokenId, static_cast<int>(tokenId.size()) - 3, 4);

    std::string params = "chNFe=" + key + "&nVersao=100&tpAmb=" +
                         framework::EncodeTipoAmbiente(environment);
    if (!recipient.empty()) params += "&cDest=" + recipient;
    params += "&dhEmi=" + dateHex + "&vNF=" + QrCodeAmount(vNF) + "&vICMS=" + QrCodeAmount(vICMS) +
              "&digVal=" + digestHex + "&cIdToken=";

    // The hash input ends with the token id and the CSC. The address below repeats the token id
    // but leaves out the CSC.
    const std::string hash = Sha1Hex(params + tokenId + csc);
    return base + (base.find('?') == std::string::npos ? "?" : "&") + params + tokenId +
           "&cHashQRCode=" + hash;
}

// ---- Contingency data -----------------------------------------------------

int NfeContingencyCheckDigit(std::string_view text, bool& ok) {
    return framework::ContingencyCheckDigit(text, ok);
}

std::string TOrqaNFe::ContingencyKey(const TNFe& nfe) const {
    // A recipient abroad gets "99" and fourteen zeros instead of the municipality prefix and the
    // document number.
    const bool abroad = nfe.Dest.EnderDest.UF == UF_EXTERIOR;
    std::string data;
    if (abroad)
        data = "99";
    else {
        // An exit takes the recipient's municipality, any other type the issuer's; the code's
        // first two digits are kept.
        const int cMun = nfe.Ide.tpNF == TzorTipoNFe::tnSaida ? nfe.Dest.EnderDest.cMun
                                                                : nfe.Emit.EnderEmit.cMun;
        data = rtl::Copy(rtl::IntToStr(cMun), 1, 2);
    }
    // Only these four emission types write their own code; any other writes "0".
    switch (nfe.Ide.tpEmis) {
        case TzorTipoEmissao::teContingencia:
        case TzorTipoEmissao::teFSDA:
        case TzorTipoEmissao::teSVCAN:
        case TzorTipoEmissao::teSVCRS:
            data += framework::EncodeTipoEmissao(nfe.Ide.tpEmis);
            break;
        default:
            data += "0";
            break;
    }
    data += abroad ? std::string(14, '0') : framework::ZeroFillLeft(nfe.Dest.CNPJCPF, 14);
    // Raw 12345650 gives 123456 cents, rest 50, already even, so "00000000123456".
    data += framework::ZeroPadNumber(CentsHalfEven(nfe.Total.ICMSTot.vNF), 14);
    data += nfe.Total.ICMSTot.vICMS != rtl::Currency() ? "1" : "2";
    data += nfe.Total.ICMSTot.vST != rtl::Currency() ? "1" : "2";
    data += rtl::FormatDateTime("dd", nfe.Ide.dEmi);
    bool ok = false;
    // The 35 characters so far (2+1+14+14+1+1+2) feed the check digit, giving 36 in all.
    data += rtl::IntToStr(NfeContingencyCheckDigit(data, ok));
    return data;
}

// ---- Tax-service side -----------------------------------------------------

std::string TOrqaNFe::ConfiguredServiceUf() const {
    switch (Configuracoes().Geral().FormaEmissao()) {
        case TzorTipoEmissao::teSVCAN: return "SVC-AN";
        case TzorTipoEmissao::teSVCRS: return "SVC-RS";
        default: return Configuracoes().WebServices().UF();
    }
}

std::string TOrqaNFe::LookUpWebServiceUrl(int serviceKind) {
    return LookUpServiceUrl(GetModelName(), ConfiguredServiceUf(),
                            VersaoDFToNumber(Configuracoes().Geral().VersaoDF()),
                            EncodeServiceNFe(serviceKind), Configuracoes().WebServices().Ambiente());
}

std::string TOrqaNFe::LookUpServiceVersionText(int serviceKind) {
    // The version is looked up under the configured UF, even under SVC emission.
    const double version = LookUpServiceVersion(
        GetModelName(), Configuracoes().WebServices().UF(),
        VersaoDFToNumber(Configuracoes().Geral().VersaoDF()), EncodeServiceNFe(serviceKind),
        Configuracoes().WebServices().Ambiente());
    return VersionText(version);
}

std::string TOrqaNFe::FindServiceSchemaFile(int serviceKind, double version) {
    return FindSchemaFile(SchemaNFeName(ServiceSchemaNFe(serviceKind)), version);
}

bool TOrqaNFe::ServiceEnvelopeFlag(TzorVersaoDF version, TzorModeloDF model, int cUF) {
    // NFC-e takes the envelope for every state code except 13; NF-e takes it only for ve310.
    if (model == TzorModeloDF::moNFCe) return cUF != 13;
    return version == TzorVersaoDF::ve310;
}

}  // namespace nfe
