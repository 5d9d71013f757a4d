#pragma once
// The documents a CT-e component has loaded: the collection TConhecimentos
// and its item Conhecimento, one per CT-e document. The collection cuts a
// file (or a text) holding one or several documents into items, each of
// which reads its piece into its own model.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DocumentCollection.h"
#include "cte/CTeModel.h"
#include "cte/CTeReader.h"

namespace cte {

class TOrqaCTe;
class TConfiguracoesCTe;
class TConhecimentos;

class Conhecimento : public framework::TDocumentItemTexts {
public:
    // A fresh model preset from the component's configuration (model,
    // version, environment, emission type, the print component's layout,
    // normal CT-e, "OrqaCTe" as the issuing application); the reader
    // overwrites what the document holds.
    explicit Conhecimento(TConhecimentos& collection);
    Conhecimento(const Conhecimento&) = delete;
    Conhecimento& operator=(const Conhecimento&) = delete;

    TCTe& Document() { return *document_; }
    const TCTe& Document() const { return *document_; }
    TCTeR& Reader() { return *reader_; }

    // Keeps the text (SetSourceXml) and reads it into the model: the text is
    // taken from UTF-8 when it declares UTF-8 in its first 50 characters,
    // its character entities are decoded, and the reader runs; its
    // exceptions pass to the caller. Returns true.
    bool ReadDocumentXml(std::string_view text);

    // Writes the model through a fresh writer (TCTeW) with the
    // configuration's alert pattern, accent and blank filters, after copying
    // its time-zone setting into the process-wide one. SourceXml := the
    // text written, AlertText := its alerts, one per line. An item that came
    // from a file takes the default name in the same folder when the text
    // differs from what the previous build wrote (on the first build, always:
    // a file read and rebuilt unchanged is renamed too). Returns SourceXml.
    std::string BuildDocumentXml();
    // Resolves the file name first, builds the XML when SourceXml is empty,
    // then saves SourceXml (already UTF-8) through the component.
    bool SaveDocumentXml(const std::string& fileName = {}, const std::string& folder = {});
    // The configuration's CT-e folder for the issuer and the date (dhEmi with
    // EmissaoPathCTe, else now), with its trailing delimiter.
    std::string DefaultDocumentFolder() const;
    // A name with a folder as it stands; otherwise the name (or
    // DefaultDocumentFileName) inside the folder (or DefaultDocumentFolder).
    std::string ResolveDocumentFileName(const std::string& fileName, const std::string& folder) const;

    // The digits of infCte's Id.
    std::string KeyDigits() const;
    // Key digits + "-cte.xml"; EOrqaCTeException "ID Inválido. Impossível
    // Salvar XML" when the Id holds no digit.
    std::string DefaultDocumentFileName() const;

    // Protocol status, by the component's status sets.
    bool IsConfirmed() const;
    bool IsProcessed() const;
    std::string StatusMessage() const;

private:
    TConhecimentos& collection_;
    std::unique_ptr<TCTe> document_;
    std::unique_ptr<TCTeR> reader_;
    std::string writerOutput_;  // the text the last build wrote
};

class TConhecimentos : public framework::TDocumentItems<Conhecimento> {
public:
    // EOrqaCTeException "AOwner deve ser do tipo TOrqaCTe" without an owner.
    explicit TConhecimentos(TOrqaCTe* owner);
    ~TConhecimentos();

    TOrqaCTe& Owner() const { return *owner_; }
    TConfiguracoesCTe& Configuracoes() const;
    std::string GetNamePath() const { return "Conhecimento"; }

    Conhecimento& AddItem();
    // ItemAt (rtl::EListError for an index out of range), Count, Clear:
    // framework::TDocumentItems.

    // Reads the whole file (rtl::EFOpenError when it cannot be opened; the
    // collection is unchanged) and loads it as LoadDocumentsFromText does.
    // On success the items added get FileName = path.
    // With `rebuild`, each document added is written back (BuildDocumentXml).
    bool LoadDocumentsFromFile(const std::string& path, bool rebuild = false);
    // Adds one item per document of the text, in text order, cut as the
    // NF-e collection cuts its documents (framework/DocumentPieces.h): a bare
    // document ends at its "</CTe>", a processed one at the "</cteProc>" (or
    // older "</procCTe>") that closes it, met before the next document
    // opens. A CT-e OS (CTeOS) is never cut out. A reader failure leaves at
    // once: the items added before stay, the one being read included.
    // Returns true when the collection is not empty.
    bool LoadDocumentsFromText(std::string_view text, bool rebuild = false);

    // EOrqaCTeException "Componente DACTE não associado." without a print
    // component.
    void RequirePrintComponent() const;
    // The print component prints every document of the collection.
    void PrintDocuments();

private:
    TOrqaCTe* owner_;
};

// The documents of a text already in Windows-1252, as the collection cuts
// them: each piece ends with its closing tag. The views point into `text`.
std::vector<std::string_view> CutCTeDocuments(std::string_view text);

}  // namespace cte
