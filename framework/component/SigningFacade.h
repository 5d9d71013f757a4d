#pragma once
// The certificate and signing settings of a document component. The program
// never signs nor talks to the tax authority, so the facade only keeps what
// the configuration forwards to it: the certificate, the proxy, the time-out
// and the SSL library, and the event that would run before signing.
#include <functional>
#include <string>

namespace framework {

enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomKestoSoap };

// Runs before a document is signed: the XML text (which it may change), the
// document's root element and the signed element's name.
using TOrqaAntesDeAssinar =
    std::function<void(std::string& xml, const std::string& docElement, const std::string& infElement)>;

class TSigningFacade {
public:
    std::string ArquivoPFX;
    std::string DadosPFX;
    std::string NameSpaceURI;
    std::string NumeroSerie;
    std::string Senha;
    std::string ProxyHost;
    std::string ProxyPort;
    std::string ProxyUser;
    std::string ProxyPass;
    int TimeOut = 5000;
    TSSLLib SSLLib = TSSLLib::libNone;
    TOrqaAntesDeAssinar OnAntesDeAssinar;

    // The CNPJ of the loaded certificate; no certificate is ever loaded here.
    std::string CertificateCnpj() const { return {}; }
};

}  // namespace framework
