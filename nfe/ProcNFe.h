#pragma once
// The authorisation protocol of a processed document (its protNFe group):
// environment, application version, access key, receipt time, protocol
// number, digest, status code and reason. An empty nProt means that the
// document carries no protocol.
#include <string>

#include "framework/codes/Conversions.h"
#include "framework/xml/Gerador.h"
#include "nfe/Assignable.h"

namespace nfe {

class TProcNFe : public TAssignable<TProcNFe> {
public:
    TProcNFe() = default;
    // Copying takes every field; each record keeps its own writer.
    TProcNFe(const TProcNFe& source);
    TProcNFe& operator=(const TProcNFe& source);

    std::string PathNFe;             // a document file
    std::string PathRetConsReciNFe;  // a receipt answer file
    std::string PathRetConsSitNFe;   // a situation answer file
    framework::TzorTipoAmbiente tpAmb{};
    std::string verAplic;
    std::string chNFe;
    TDateTime dhRecbto{};
    std::string nProt;
    std::string digVal;
    int cStat{};
    std::string xMotivo;
    std::string Versao;
    std::string XML_NFe;
    std::string XML_prot;

    const framework::TGerador& Gerador() const { return gerador_; }

    // Assembles an nfeProc document into Gerador().ArquivoFormatoXML from the
    // document file (PathNFe) and the protocol of a receipt answer
    // (PathRetConsReciNFe) or situation answer (PathRetConsSitNFe), or from
    // the texts XML_NFe and XML_prot where no file is named. Files are read
    // as XML bytes (UTF-8 or Windows-1252); the result is text in memory.
    // A missing file and a missing document or protocol become alerts; true
    // when the writer's alert list is empty.
    bool BuildProcessedXml();

private:
    framework::TGerador gerador_;
};

}  // namespace nfe
