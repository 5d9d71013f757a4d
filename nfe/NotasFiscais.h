#pragma once
// The documents an NF-e component has loaded: the collection TNotasFiscais
// and its item NotaFiscal, one per NF-e or NFC-e document. The collection
// cuts a file (or a text) holding one or several documents into items, each
// of which reads its piece into its own model.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/documents/DocumentCollection.h"
#include "nfe/NFeModel.h"
#include "nfe/NFePrinter.h"
#include "nfe/NFeReader.h"
#include "nfe/NFeWriter.h"

namespace nfe {

class TOrqaNFe;
class TConfiguracoesNFe;
class EOrqaNFeException;
class NotaFiscal;
class TNotasFiscais;

// The NF-e kind of the shared collection (framework/documents/DocumentCollection.h).
struct NFeDocumentKind
    : framework::TDocumentKindTypes<TNFe, TNFeR, NotaFiscal, TNotasFiscais, TOrqaNFe, TConfiguracoesNFe,
                                  EOrqaNFeException> {
    static constexpr framework::TDocumentKindTexts kTexts = {
        .tags = {"<NFe", "</NFe>", "</nfeProc>", "</procNFe>"}, .namePath = "NotaFiscal", .fileSuffix = "-nfe.xml",
        .noOwner = "AOwner deve ser do tipo TOrqaNFe", .noPrinter = "Componente DANFE não associado."};
    // A registered cancellation of the file marks the document of its key.
    static void MarkCancellations(TNotasFiscais& documents, const framework::TLeitor::SharedText& text, int first);
    static std::string KeyDigits(const TNFe& nfe);
    static const TProcNFe& Protocol(const TNFe& nfe) { return nfe.procNFe; }
    static INFePrinter* Printer(const TOrqaNFe& owner);
};

// One NF-e or NFC-e document: the shared item (model, reader, file name,
// key, status) with the NF-e's own writer and presets.
class NotaFiscal : public framework::TDocumentItem<NFeDocumentKind> {
public:
    // A fresh model preset from the component's configuration (model,
    // version, environment, emission type, the print component's layout,
    // Brazil as the parties' country); the reader overwrites what the
    // document holds.
    explicit NotaFiscal(TNotasFiscais& collection);

    TNFeW& Writer() { return *writer_; }

    // Writes the model back as XML with the component's alert pattern, text
    // filters and time zone (which becomes the process-wide one); SourceXml
    // := the output, AlertText := the writer's alerts, one per line. A
    // document that came from a file and changed is renamed to its default
    // name in the same folder. Returns SourceXml.
    std::string BuildDocumentXml();
    // Builds first when SourceXml is empty; FileName :=
    // ResolveDocumentFileName(name, folder); saves SourceXml there through
    // the component. Returns the component's verdict.
    bool SaveDocumentXml(const std::string& fileName = {}, const std::string& folder = {});
    // The configuration's NF-e folder for the issuer, the model and the
    // emission date (when EmissaoPathNFe is set, else now), with a trailing
    // delimiter; created when missing.
    std::string DefaultDocumentFolder() const;

private:
    std::unique_ptr<TNFeW> writer_;
};

// The NF-e collection: everything as framework::TDocumentCollection does it
// (EOrqaNFeException "AOwner deve ser do tipo TOrqaNFe" without an owner,
// "Componente DANFE não associado." when printing without a print
// component). Loading a text reads it as a file's bytes (its canonical
// spelling, framework/xml/CanonicalXml.h) and cuts it into documents: a bare
// document ends at its "</NFe>", a processed one at the "</nfeProc>" (or
// older "</procNFe>") that closes it, met before the next document opens.
// Text before the first document stays at the head of the first piece;
// text after the last one is dropped. A registered cancellation of the
// file marks the document of its key (Cancelamento).
class TNotasFiscais : public framework::TDocumentCollection<NFeDocumentKind> {
public:
    using TDocumentCollection::TDocumentCollection;
};

}  // namespace nfe

extern template class framework::TDocumentItem<nfe::NFeDocumentKind>;
extern template class framework::TDocumentCollection<nfe::NFeDocumentKind>;
