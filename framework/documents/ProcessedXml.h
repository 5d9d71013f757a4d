#pragma once
// Assembling a processed document (the document followed by its
// authorisation protocol inside a wrapper such as nfeProc or cteProc) from a
// document file or text and an answer file or protocol text. The NF-e and
// CT-e protocol records both build through it.
#include <string>
#include <string_view>

#include "framework/xml/Gerador.h"

namespace framework {

// What differs between the document kinds.
struct ProcessedDocumentKind {
    std::string_view documentTag;  // "NFe"
    std::string_view protocolTag;  // "protNFe"
    std::string_view wrapperTag;   // "nfeProc"
    std::string_view namespaceUri;
    // The names of the record's path fields, as the alerts name them.
    std::string_view documentPathName;   // "PathNFe"
    std::string_view receiptPathName;    // "PathRetConsReciNFe"
    std::string_view situationPathName;  // "PathRetConsSitNFe"
};

// One record's data.
struct ProcessedDocumentSource {
    std::string documentPath;   // a document file, or empty
    std::string receiptPath;    // a receipt answer file, or empty
    std::string situationPath;  // a situation answer file, or empty
    std::string documentXml;    // the document text when no file is named
    std::string protocolXml;    // the protocol text when no answer file is named
    std::string accessKey;      // picks the protocol of an answer holding several
    std::string versao;         // the wrapper's version attribute, when not empty
    std::string protocolId;     // the Id attribute given to infProt, when not empty
};

// Writes the wrapper, the document and the protocol into
// gerador.ArquivoFormatoXML (replacing what was there). Files are read as XML
// bytes (UTF-8 or Windows-1252). Alerts: "Arquivo não encontrado" for a file
// that is not there (XR04 the document, XR06 the answer), "Nenhum valor
// informado" (XR01) for a missing document or protocol. True when the
// writer's alert list is empty afterwards.
bool BuildProcessedDocument(TGerador& gerador, const ProcessedDocumentKind& kind,
                            const ProcessedDocumentSource& source);

}  // namespace framework
