#pragma once
// The authorisation protocol of a processed CT-e (its protCTe group). An
// empty nProt means that the document carries no protocol.
#include <string>

#include "cte/CTeModelBase.h"
#include "framework/xml/Gerador.h"

namespace cte {

class TProcCTe : public TAssignable<TProcCTe> {
public:
    TProcCTe() = default;
    // Copying takes every field; each record keeps its own writer.
    TProcCTe(const TProcCTe& source);
    TProcCTe& operator=(const TProcCTe& source);

    std::string PathCTe;             // a document file
    std::string PathRetConsReciCTe;  // a receipt answer file
    std::string PathRetConsSitCTe;   // a situation answer file
    TzorTipoAmbiente tpAmb{};
    std::string verAplic;
    std::string chCTe;
    TDateTime dhRecbto{};
    std::string nProt;
    std::string digVal;
    int cStat{};
    std::string xMotivo;
    std::string Id;  // the Id attribute of the protocol's infProt
    std::string Versao;
    std::string XML_CTe;
    std::string XML_prot;

    const framework::TGerador& Gerador() const { return gerador_; }

    // Assembles a cteProc document into Gerador().ArquivoFormatoXML from the
    // document file (PathCTe) and the protocol of a receipt answer
    // (PathRetConsReciCTe) or situation answer (PathRetConsSitCTe), or from
    // XML_CTe and XML_prot where no file is named; infProt gets Id when it is
    // set. True when the writer's alert list is empty.
    bool BuildProcessedXml();

private:
    framework::TGerador gerador_;
};

}  // namespace cte
