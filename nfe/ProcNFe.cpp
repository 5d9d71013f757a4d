#include "nfe/ProcNFe.h"

#include "framework/documents/ProcessedXml.h"

namespace nfe {

namespace {

constexpr framework::ProcessedDocumentKind kNFeProcessed = {
    "NFe", "protNFe", "nfeProc", "http://www.portalfiscal.inf.br/nfe",
    "PathNFe", "PathRetConsReciNFe", "PathRetConsSitNFe",
};

}  // namespace

TProcNFe::TProcNFe(const TProcNFe& source) { *this = source; }

TProcNFe& TProcNFe::operator=(const TProcNFe& source) {
    PathNFe = source.PathNFe;
    PathRetConsReciNFe = source.PathRetConsReciNFe;
    PathRetConsSitNFe = source.PathRetConsSitNFe;
    tpAmb = source.tpAmb;
    verAplic = source.verAplic;
    chNFe = source.chNFe;
    dhRecbto = source.dhRecbto;
    nProt = source.nProt;
    digVal = source.digVal;
    cStat = source.cStat;
    xMotivo = source.xMotivo;
    Versao = source.Versao;
    XML_NFe = source.XML_NFe;
    XML_prot = source.XML_prot;
    return *this;
}

bool TProcNFe::BuildProcessedXml() {
    return framework::BuildProcessedDocument(
        gerador_, kNFeProcessed,
        {PathNFe, PathRetConsReciNFe, PathRetConsSitNFe, XML_NFe, XML_prot, chNFe, Versao, {}});
}

}  // namespace nfe
