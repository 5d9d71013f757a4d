/*
 * Copies and assembles the protocol record of a processed CT-e. The shared builder receives the
 * CT-e element names, namespace and field labels, together with the record's paths, texts, key,
 * version and Id.
 */
#include "cte/ProcCTe.h"

#include "framework/documents/ProcessedXml.h"

namespace cte {

namespace {

// Element names and labels that the shared builder uses for the CT-e: document, protocol and
// wrapper elements, namespace and the three path fields.
constexpr framework::ProcessedDocumentKind kCTeProcessed = {
    "CTe", "protCTe", "cteProc", "http://www.portalfiscal.inf.br/cte",
    "PathCTe", "PathRetConsReciCTe", "PathRetConsSitCTe",
};

}  // namespace

// gerador_ is default-constructed first and is left out by the assignment below.
TProcCTe::TProcCTe(const TProcCTe& source) { *this = source; }

// Copies the fifteen data fields; the writer and the text it holds stay with the target.
TProcCTe& TProcCTe::operator=(const TProcCTe& source) {
    PathCTe = source.PathCTe;
    PathRetConsReciCTe = source.PathRetConsReciCTe;
    PathRetConsSitCTe = source.PathRetConsSitCTe;
    tpAmb = source.tpAmb;
    verAplic = source.verAplic;
    chCTe = source.chCTe;
    dhRecbto = source.dhRecbto;
    nProt = source.nProt;
    digVal = source.digVal;
    cStat = source.cStat;
    xMotivo = source.xMotivo;
    Id = source.Id;
    Versao = source.Versao;
    XML_CTe = source.XML_CTe;
    XML_prot = source.XML_prot;
    return *this;
}

// The paths are passed as the builder's file sources, with XML_CTe and XML_prot as the fallback
// texts.
bool TProcCTe::BuildProcessedXml() {
    return framework::BuildProcessedDocument(
        gerador_, kCTeProcessed,
        {PathCTe, PathRetConsReciCTe, PathRetConsSitCTe, XML_CTe, XML_prot, chCTe, Versao, Id});
}

}  // namespace cte
