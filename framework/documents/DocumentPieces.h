#pragma once
// Cutting a file's text into the documents it holds, for the document
// collections (NF-e, CT-e). A file may hold a bare document, a processed one
// (the document and its protocol in a wrapper) or several one after another.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/xml/CanonicalXml.h"
#include "framework/xml/Leitor.h"

namespace framework {

// The tags of one document kind.
struct DocumentTags {
    std::string_view open;          // "<NFe": followed by '>' or a blank
    std::string_view close;         // "</NFe>"
    std::string_view wrapperClose;  // "</nfeProc>"
    std::string_view olderWrapperClose;  // "</procNFe>"
};

// The documents of a file: its text in canonical spelling
// (framework/xml/CanonicalXml.h), made in one pass over its bytes and shared by
// the readers of every document it holds, and where each document stands in
// it, with the document's own bytes as UTF-8 (its source text: the file as
// it stands, not the canonical text).
struct TDocumentPiece {
    std::size_t begin = 0, end = 0;  // in the canonical text
    std::string sourceXml;           // UTF-8 with one declaration
};
struct TFileDocuments {
    TLeitor::SharedText text;
    std::vector<TDocumentPiece> pieces;
};

// The bytes of a file (read as framework::DecodeXmlBytes reads them) cut
// into documents, in text order: a bare document ends at its closing tag, a
// processed one at the wrapper's closing tag (else the older wrapper's)
// that closes it before the next document opens. Text before the first
// document stays at the head of the first piece; text after the last one
// is dropped; blanks between pieces are dropped. Comments, processing
// instructions and CDATA sections never cut.
TFileDocuments ReadFileDocuments(std::string_view bytes, const DocumentTags& tags);
// The same for a file's bytes that the caller gives up: the source text of
// a file's only document read as UTF-8 is made of them in place, not
// copied; otherwise they are let go once each document has its copy.
TFileDocuments ReadFileDocuments(std::string&& bytes, const DocumentTags& tags);

// A file read once for the collections of several kinds of document (the
// window loads every file it shows into its NF-e, CT-e and NFC-e
// collections): its bytes and their canonical text, made in one pass that
// watches the closing tags of every kind given. The documents each kind
// cuts from it share that text, and so the index of its tags.
class TXmlFile {
public:
    // Reads the file (rtl::EFOpenError when it cannot be opened or read). A
    // file that is not well-formed XML is read all the same, for the window
    // to show: Damage() says what is wrong, and Documents() raises it.
    TXmlFile(const std::string& path, std::initializer_list<DocumentTags> kinds);

    const std::string& Path() const { return path_; }
    // The file's bytes (a UTF-16 file's as UTF-8, with UTF-8's byte-order
    // mark).
    std::string_view Bytes() const { return bytes_; }
    // The canonical text (framework/xml/CanonicalXml.h); `Utf8`: the bytes were
    // read as UTF-8 as a whole.
    std::string_view Text() const { return text_->bytes; }
    bool Utf8() const { return utf8_; }
    // What is wrong with a file that is not well formed; null otherwise.
    const EDamagedXml* Damage() const { return damage_ ? &*damage_ : nullptr; }

    // ReadFileDocuments of the bytes: the same pieces, source texts and
    // canonical text, the text this one (EDamagedXml for a damaged file). A
    // kind not given when the file was read makes its own pass over the
    // bytes.
    TFileDocuments Documents(const DocumentTags& tags) const;

private:
    bool Watches(const DocumentTags& tags) const;

    std::string path_;
    std::string bytes_;
    TLeitor::SharedText text_;
    std::vector<TCanonicalXml::Mark> marks_;
    bool utf8_ = false;
    std::optional<EDamagedXml> damage_;
    std::vector<std::string> watched_;  // the names of the end tags watched
};

}  // namespace framework
