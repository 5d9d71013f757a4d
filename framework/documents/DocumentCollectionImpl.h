/*
 * A load goes from either file overload or the string_view text overload into the TFileDocuments
 * overload. That overload reads the file's protocols once, has each new item's reader parse its
 * piece of the shared canonical text, then marks the cancelled documents. A start index taken
 * before loading keeps file names and marks on the items just added.
 */
#pragma once
// The members of TDocumentItem and TDocumentCollection
// (framework/documents/DocumentCollection.h). Included by the source of each kind's
// collection, which instantiates them once, where the kind's owner,
// configuration, reader and exception are complete types.
#include "framework/documents/DocumentCollection.h"

namespace framework {

// The reader is built on the model it fills, so document_ must be made before reader_, as the
// member order keeps.
template <class Kind>
TDocumentItem<Kind>::TDocumentItem(typename Kind::Collection& collection)
    : collection_(collection), document_(std::make_unique<Model>()),
      reader_(std::make_unique<ModelReader>(*document_)) {}

template <class Kind>
TDocumentItem<Kind>::~TDocumentItem() = default;

template <class Kind>
bool TDocumentItem<Kind>::ReadDocumentXml(const TLeitor::SharedText& text, std::size_t begin, std::size_t end,
                                          std::string sourceXml, const TDocumentProtocols& protocols) {
    // Set first, so SourceXml holds this document's text even when the reader then throws.
    SetSourceXml(std::move(sourceXml));
    reader_->Leitor().SetDocumentPart(text, begin, end);
    // The reader keeps no pointer to the file's protocols past this read.
    struct Forget {
        ModelReader& reader;
        // Runs also when ReadXml throws, so no path out of this read leaves the caller's protocols
        // pointer in the reader.
        ~Forget() { reader.SetFileProtocols(nullptr); }
    } forget{*reader_};
    reader_->SetFileProtocols(&protocols);
    reader_->ReadXml();
    return true;
}

template <class Kind>
std::string TDocumentItem<Kind>::ResolveDocumentFileName(const std::string& fileName,
                                                         const std::string& folder) const {
    // The cast reaches the derived item's DefaultDocumentFolder; each lambda runs only when its
    // value is needed, when the name or the folder is empty.
    const auto& item = static_cast<const typename Kind::Item&>(*this);
    return ResolveDocumentPath(
        fileName, folder, [this] { return DefaultDocumentFileName(); }, [&item] { return item.DefaultDocumentFolder(); });
}

template <class Kind>
std::string TDocumentItem<Kind>::KeyDigits() const {
    return Kind::KeyDigits(*document_);
}

template <class Kind>
std::string TDocumentItem<Kind>::DefaultDocumentFileName() const {
    const std::string digits = KeyDigits();
    // An empty key would leave the bare suffix as the name; digits "123" with suffix "-nfe.xml"
    // give "123-nfe.xml".
    if (digits.empty()) throw typename Kind::Exception("ID Inválido. Impossível Salvar XML");
    return digits + Kind::kTexts.fileSuffix;
}

template <class Kind>
bool TDocumentItem<Kind>::IsConfirmed() const {
    return Kind::Owner::IsConfirmedStatus(Kind::Protocol(*document_).cStat);
}

template <class Kind>
bool TDocumentItem<Kind>::IsProcessed() const {
    return Kind::Owner::IsProcessedStatus(Kind::Protocol(*document_).cStat);
}

template <class Kind>
std::string TDocumentItem<Kind>::StatusMessage() const {
    return Kind::Protocol(*document_).xMotivo;
}

template <class Kind>
TDocumentCollection<Kind>::TDocumentCollection(OwnerComponent* owner) : owner_(owner) {
    // Owner() and Configuracoes() dereference owner_ unchecked, so a null owner is refused here.
    if (!owner_) throw typename Kind::Exception(Kind::kTexts.noOwner);
}

template <class Kind>
TDocumentCollection<Kind>::~TDocumentCollection() = default;

template <class Kind>
typename Kind::Configuration& TDocumentCollection<Kind>::Configuracoes() const {
    return owner_->Configuracoes();
}

template <class Kind>
typename Kind::Item& TDocumentCollection<Kind>::AddItem() {
    return this->Append(static_cast<typename Kind::Collection&>(*this));
}

template <class Kind>
bool TDocumentCollection<Kind>::LoadDocumentsFromFile(const std::string& path, bool rebuild) {
    // The file's bytes become its document's SourceXml, or are let go once
    // each document has its own, before the documents are read.
    TFileDocuments documents = ReadFileDocuments(rtl::ReadFileBytes(path), Kind::kTexts.tags);
    // Taken before loading, so only the items this file adds get its path, whatever the collection
    // held before.
    const int first = this->Count();
    const bool loaded = LoadDocumentsFromText(std::move(documents), rebuild);
    // Reached only when the load returns; a reader exception skips it, leaving the added items
    // without FileName.
    this->SetFileName(first, path);
    return loaded;
}

template <class Kind>
bool TDocumentCollection<Kind>::LoadDocumentsFromFile(const TXmlFile& file, bool rebuild) {
    const int first = this->Count();
    const bool loaded = LoadDocumentsFromText(file.Documents(Kind::kTexts.tags), rebuild);
    this->SetFileName(first, file.Path());
    return loaded;
}

template <class Kind>
bool TDocumentCollection<Kind>::LoadDocumentsFromText(std::string_view text, bool rebuild) {
    return LoadDocumentsFromText(ReadFileDocuments(text, Kind::kTexts.tags), rebuild);
}

template <class Kind>
bool TDocumentCollection<Kind>::LoadDocumentsFromText(TFileDocuments documents, bool rebuild) {
    auto& collection = static_cast<typename Kind::Collection&>(*this);
    const int first = this->Count();
    // The file's protocols, read once for all its documents: each document's
    // is the one that names its key, wherever it stands in the file.
    const TDocumentProtocols protocols = documents.pieces.empty()
                                             ? TDocumentProtocols()
                                             : TDocumentProtocols::Read(documents.text, Kind::Reader::kProtocolTags);
    // With no pieces no protocols are read, the loop adds nothing and marking finds no item from
    // `first` on.
    this->LoadDocuments(collection, documents, protocols, rebuild);
    // Runs after every item is read, since a cancellation answer may follow in the text the
    // document it names; a reader exception skips it.
    Kind::MarkCancellations(collection, documents.text, first);
    // Counts old items too: a text with no document still returns true when the collection already
    // held items.
    return this->Count() > 0;
}

template <class Kind>
void TDocumentCollection<Kind>::RequirePrintComponent() const {
    if (!Kind::Printer(*owner_)) throw typename Kind::Exception(Kind::kTexts.noPrinter);
}

template <class Kind>
void TDocumentCollection<Kind>::PrintDocuments() {
    RequirePrintComponent();
    Kind::Printer(*owner_)->Imprimir(nullptr);
}

}  // namespace framework
