#pragma once
// What the document collections (NF-e, CT-e) share: the texts every
// document item keeps, and the owned items in load order with their typed
// access and the loading of a file or a text through the document cutter
// (framework/DocumentPieces.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DocumentPieces.h"
#include "rtl/Files.h"
#include "rtl/OwnedList.h"

namespace framework {

// The texts of one document item.
class TDocumentItemTexts {
public:
    // SourceXml := the text as UTF-8 with one declaration; SignedXml := the
    // same when it carries a signature, else empty.
    void SetSourceXml(std::string_view text);

    std::string SignedXml;
    std::string SourceXml;
    std::string AlertText;
    std::string FileName;  // the file the document came from; empty otherwise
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

    // One item per document of the text (see ForEachDocument); with
    // `rebuild` each one is written back (BuildDocumentXml) once read. A
    // reader failure leaves at once, with the items added before and the
    // failing one kept. True when the collection is not empty.
    template <class Collection>
    bool LoadText(Collection& collection, std::string_view text, const DocumentTags& tags,
                  bool rebuild = false) {
        ForEachDocument(text, tags, [&](std::string_view piece) {
            Item& item = Append(collection);
            item.ReadDocumentXml(piece);
            if (rebuild) item.BuildDocumentXml();
        });
        return Count() > 0;
    }

    // Reads the whole file (rtl::EFOpenError when it cannot be opened; the
    // collection is unchanged) and loads it with `loadText`; the items added
    // get FileName = path when the load succeeds.
    template <class LoadText>
    bool LoadFile(const std::string& path, LoadText loadText) {
        const std::string bytes = rtl::ReadFileBytes(path);
        const int first = Count();
        const bool result = loadText(std::string_view(bytes));
        for (int i = first; i < Count(); ++i) items_[static_cast<size_t>(i)]->FileName = path;
        return result;
    }

private:
    size_t Checked(int index) const {
        if (index < 0 || index >= Count()) rtl::RaiseListIndexError(index);
        return static_cast<size_t>(index);
    }
    std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace framework
