#pragma once
// What the document collections (NF-e, CT-e) share: the texts every
// document item keeps, and the owned items in load order with their typed
// access and the loading of a file or a text through the document cutter
// (framework/documents/DocumentPieces.h); on these, the item TDocumentItem and the
// collection TDocumentCollection of one kind of document, described by a
// kind class (see TDocumentCollection). Their members are defined in
// framework/documents/DocumentCollectionImpl.h, instantiated once by each kind's
// collection source.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/documents/DocumentPieces.h"
#include "framework/documents/DocumentProtocols.h"
#include "rtl/Files.h"
#include "rtl/OwnedList.h"

namespace framework {

// The texts of one document item.
class TDocumentItemTexts {
public:
    // SourceXml := the text as UTF-8 with one declaration; it is the
    // document's signed text when it carries a signature.
    void SetSourceXml(std::string_view text);
    // SourceXml := a document's bytes already as UTF-8 with one declaration.
    void SetSourceXml(std::string&& utf8Xml);

    // SourceXml when it carries a signature ("<signature" in any letter
    // case), else empty: the same text, not a copy of it.
    const std::string& SignedXml() const;

    std::string SourceXml;
    std::string AlertText;
    std::string FileName;  // the file the document came from; empty otherwise

private:
    bool signed_ = false;
};

// The file a document item saves to: a name with a folder as it stands;
// otherwise the name (or defaultName()) inside the folder (or
// defaultFolder(), which ends with its delimiter).
template <class DefaultName, class DefaultFolder>
std::string ResolveDocumentPath(const std::string& fileName, const std::string& folder, DefaultName defaultName,
                                DefaultFolder defaultFolder) {
    const std::string name = fileName.empty() ? defaultName() : fileName;
    if (!rtl::ExtractFilePath(name).empty()) return name;
    return (folder.empty() ? defaultFolder() : rtl::IncludeTrailingPathDelimiter(folder)) + name;
}

// Owned items of the class Item, built from their collection and able to
// read a document piece (ReadDocumentXml) into their model.
template <class Item>
class TDocumentItems {
public:
    TDocumentItems() = default;
    TDocumentItems(const TDocumentItems&) = delete;
    TDocumentItems& operator=(const TDocumentItems&) = delete;

    // rtl::EListError for an index out of range.
    Item& ItemAt(int index) { return *items_[Checked(index)]; }
    const Item& ItemAt(int index) const { return *items_[Checked(index)]; }
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

protected:
    ~TDocumentItems() = default;

    template <class Collection>
    Item& Append(Collection& collection) {
        return *items_.emplace_back(std::make_unique<Item>(collection));
    }

    // One item per document of the file (see ReadFileDocuments), each
    // reading its part of the file's shared text, with its protocol from the
    // file's `protocols`; with `rebuild` each one is written back
    // (BuildDocumentXml) once read. A reader failure leaves at once, with
    // the items added before and the failing one kept.
    template <class Collection>
    void LoadDocuments(Collection& collection, TFileDocuments& documents, const TDocumentProtocols& protocols,
                       bool rebuild) {
        for (TDocumentPiece& piece : documents.pieces) {
            Item& item = Append(collection);
            item.ReadDocumentXml(documents.text, piece.begin, piece.end, std::move(piece.sourceXml), protocols);
            if (rebuild) item.BuildDocumentXml();
        }
    }

    void SetFileName(int first, const std::string& path) {
        for (int i = first; i < Count(); ++i) items_[static_cast<size_t>(i)]->FileName = path;
    }

private:
    size_t Checked(int index) const {
        if (index < 0 || index >= Count()) rtl::RaiseListIndexError(index);
        return static_cast<size_t>(index);
    }
    std::vector<std::unique_ptr<Item>> items_;
};

// The types of one kind of document: its model and reader, its item and
// collection, the document component that owns them, its configuration and
// its exception.
template <class ModelT, class ReaderT, class ItemT, class CollectionT, class OwnerT, class ConfigurationT,
          class ExceptionT>
struct TDocumentKindTypes {
    using Model = ModelT;
    using Reader = ReaderT;
    using Item = ItemT;
    using Collection = CollectionT;
    using Owner = OwnerT;
    using Configuration = ConfigurationT;
    using Exception = ExceptionT;
};

// The texts of one kind of document.
struct TDocumentKindTexts {
    DocumentTags tags;       // where its documents open and close
    const char* namePath;    // the item's name
    const char* fileSuffix;  // after the key digits in a file name
    const char* noOwner;     // a collection without an owner
    const char* noPrinter;   // printing without a print component
};

// A document item of one kind: its model and reader, reading a piece into
// the model, the file it saves to, its key and its protocol status. `Kind`
// derives from TDocumentKindTypes (Item: the derived item) and gives
// kTexts (TDocumentKindTexts), KeyDigits(model), Protocol(model),
// Printer(owner): the linked print component or null, and
// MarkCancellations(collection, text, first): marks the documents from
// index `first` on that a registered cancellation of the file's canonical
// text names. The derived item
// adds what differs: its preset model, BuildDocumentXml, SaveDocumentXml
// and DefaultDocumentFolder.
template <class Kind>
class TDocumentItem : public TDocumentItemTexts {
public:
    using Model = typename Kind::Model;
    using ModelReader = typename Kind::Reader;

    TDocumentItem(const TDocumentItem&) = delete;
    TDocumentItem& operator=(const TDocumentItem&) = delete;

    Model& Document() { return *document_; }
    const Model& Document() const { return *document_; }
    ModelReader& Reader() { return *reader_; }

    // Reads one document of a file into the model: SourceXml := `sourceXml`
    // (the document's bytes as UTF-8), and the reader reads its part
    // [begin, end) of the file's shared canonical text, its protocol the one
    // of the file's `protocols` that names its key. The reader's exceptions
    // pass to the caller. Returns true.
    bool ReadDocumentXml(const TLeitor::SharedText& text, std::size_t begin, std::size_t end, std::string sourceXml,
                         const TDocumentProtocols& protocols);

    // A name with a folder as it stands; otherwise the name (or
    // DefaultDocumentFileName) inside the folder (or the item's
    // DefaultDocumentFolder).
    std::string ResolveDocumentFileName(const std::string& fileName, const std::string& folder) const;

    // The digits of the document's Id.
    std::string KeyDigits() const;
    // Key digits + the kind's suffix ("-nfe.xml", "-cte.xml"); the kind's
    // exception "ID Inválido. Impossível Salvar XML" when the Id holds no
    // digit.
    std::string DefaultDocumentFileName() const;

    // Protocol status, by the component's status sets.
    bool IsConfirmed() const;
    bool IsProcessed() const;
    std::string StatusMessage() const;

protected:
    explicit TDocumentItem(typename Kind::Collection& collection);
    ~TDocumentItem();

    typename Kind::Collection& collection_;
    std::unique_ptr<Model> document_;
    std::unique_ptr<ModelReader> reader_;
};

// The collection of one kind of document, owned by its document component.
// `Kind` as for TDocumentItem.
template <class Kind>
class TDocumentCollection : public TDocumentItems<typename Kind::Item> {
public:
    using Item = typename Kind::Item;
    using OwnerComponent = typename Kind::Owner;

    // The kind's exception with its noOwner text without an owner.
    explicit TDocumentCollection(OwnerComponent* owner);
    ~TDocumentCollection();

    OwnerComponent& Owner() const { return *owner_; }
    typename Kind::Configuration& Configuracoes() const;
    std::string GetNamePath() const { return Kind::kTexts.namePath; }

    Item& AddItem();
    // ItemAt (rtl::EListError for an index out of range), Count, Clear:
    // TDocumentItems.

    // Reads the whole file (rtl::EFOpenError when it cannot be opened; the
    // collection is unchanged) and loads its documents through
    // LoadDocumentsFromText. The items added get FileName = path. With
    // `rebuild`, each document added is written back (BuildDocumentXml).
    bool LoadDocumentsFromFile(const std::string& path, bool rebuild = false);
    // The same for a file already read (TXmlFile): its bytes and canonical
    // text are shared with the other collections that load it, the items
    // added get FileName = file.Path().
    bool LoadDocumentsFromFile(const TXmlFile& file, bool rebuild = false);
    // Adds one item per document of the text (a file's bytes), in text
    // order, cut at the kind's tags (framework/documents/DocumentPieces.h);
    // then a registered cancellation the text holds for one of the documents
    // added marks it (Kind::MarkCancellations,
    // framework/documents/CancellationEvents.h). A reader failure leaves at
    // once: the items added before stay, the one being read included.
    // Returns true when the collection is not empty.
    bool LoadDocumentsFromText(std::string_view text, bool rebuild = false);
    // The same for a text already cut into its documents (ReadFileDocuments,
    // TXmlFile::Documents): the road of both file loads, which read and
    // parse the file once.
    bool LoadDocumentsFromText(TFileDocuments documents, bool rebuild = false);

    // The kind's exception with its noPrinter text without a print component.
    void RequirePrintComponent() const;
    // The print component prints every document of the collection.
    void PrintDocuments();

private:
    OwnerComponent* owner_;
};

}  // namespace framework
