#pragma once
// The documents an NF-e component has loaded: the collection TNotasFiscais
// and its item NotaFiscal, one per NF-e or NFC-e document. The collection
// cuts a file (or a text) holding one or several documents into items, each
// of which reads its piece into its own model.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DocumentCollection.h"
#include "nfe/NFeModel.h"
#include "nfe/NFeReader.h"
#include "nfe/NFeWriter.h"

namespace nfe {

class TOrqaNFe;
class TConfiguracoesNFe;
class TNotasFiscais;

class NotaFiscal : public framework::TDocumentItemTexts {
public:
    // A fresh model preset from the component's configuration (model,
    // version, environment, emission type, the print component's layout,
    // Brazil as the parties' country); the reader overwrites what the
    // document holds.
    explicit NotaFiscal(TNotasFiscais& collection);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& Document() { return *document_; }
    const TNFe& Document() const { return *document_; }
    TNFeR& Reader() { return *reader_; }
    TNFeW& Writer() { return *writer_; }

    // Keeps the text (SetSourceXml) and reads it into the model: the text is
    // taken from UTF-8 when it declares UTF-8 in its first 50 characters,
    // its character entities are decoded, and the reader runs; its
    // exceptions pass to the caller. Returns true.
    bool ReadDocumentXml(std::string_view text);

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
    // An empty name becomes the default file name; a name with a folder of
    // its own stays as it is; otherwise folder (the default folder when
    // empty) + name.
    std::string ResolveDocumentFileName(const std::string& fileName, const std::string& folder) const;

    // The digits of infNFe's Id.
    std::string KeyDigits() const;
    // Key digits + "-nfe.xml"; EOrqaNFeException "ID Inválido. Impossível
    // Salvar XML" when the Id holds no digit.
    std::string DefaultDocumentFileName() const;

    // Protocol status, by the component's status sets.
    bool IsConfirmed() const;
    bool IsProcessed() const;
    std::string StatusMessage() const;

private:
    TNotasFiscais& collection_;
    std::unique_ptr<TNFe> document_;
    std::unique_ptr<TNFeW> writer_;
    std::unique_ptr<TNFeR> reader_;
};

class TNotasFiscais : public framework::TDocumentItems<NotaFiscal> {
public:
    // EOrqaNFeException "AOwner deve ser do tipo TOrqaNFe" without an owner.
    explicit TNotasFiscais(TOrqaNFe* owner);
    ~TNotasFiscais();

    TOrqaNFe& Owner() const { return *owner_; }
    TConfiguracoesNFe& Configuracoes() const;
    std::string GetNamePath() const { return "NotaFiscal"; }

    NotaFiscal& AddItem();
    // ItemAt (rtl::EListError for an index out of range), Count, Clear:
    // framework::TDocumentItems.

    // Reads the whole file (rtl::EFOpenError when it cannot be opened; the
    // collection is unchanged) and loads it as LoadDocumentsFromText does.
    // On success the items added get FileName = path.
    // With `rebuild`, each document added is written back (BuildDocumentXml).
    bool LoadDocumentsFromFile(const std::string& path, bool rebuild = false);
    // Adds one item per document of the text, in text order. The text is
    // taken from UTF-8 as a file's bytes are (framework::DecodeXmlBytes) and
    // cut into documents: a bare document ends at its "</NFe>", a processed
    // one at the "</nfeProc>" (or older "</procNFe>") that closes it, met
    // before the next document opens. Text before the first document stays
    // at the head of the first piece; text after the last one is dropped.
    // When the text was taken from UTF-8 as a whole, a UTF-8 declaration at
    // the head of a later document is dropped, since that document is no
    // longer UTF-8; otherwise such a document is decoded from UTF-8 on its
    // own. A reader failure leaves at once: the items added before stay, the
    // one being read included. Returns true when the collection is not empty.
    bool LoadDocumentsFromText(std::string_view text, bool rebuild = false);

    // EOrqaNFeException "Componente DANFE não associado." without a print
    // component.
    void RequirePrintComponent() const;
    // The print component prints the collection's documents.
    void PrintDocuments();

private:
    TOrqaNFe* owner_;
};

// The documents of a text already in Windows-1252, as the collection cuts
// them: each piece ends with its closing tag. Exposed for the tests and the
// benchmark; the views point into `text`.
std::vector<std::string_view> CutNFeDocuments(std::string_view text);

}  // namespace nfe
