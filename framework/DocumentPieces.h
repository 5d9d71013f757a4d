#pragma once
// Cutting a file's text into the documents it holds, for the document
// collections (NF-e, CT-e). A file may hold a bare document, a processed one
// (the document and its protocol in a wrapper) or several one after another.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Leitor.h"

namespace framework {

// The tags of one document kind.
struct DocumentTags {
    std::string_view open;          // "<NFe": followed by '>' or a blank
    std::string_view close;         // "</NFe>"
    std::string_view wrapperClose;  // "</nfeProc>"
    std::string_view olderWrapperClose;  // "</procNFe>"
};

// The documents of a canonical text, in text order: a bare
// document ends at its closing tag, a processed one at the wrapper's
// closing tag (else the older wrapper's) that closes it before the next
// document opens. Text before the first document stays at the head of the
// first piece; text after the last one is dropped; blanks between pieces
// are dropped. The views point into `text`.
std::vector<std::string_view> CutDocuments(std::string_view text, const DocumentTags& tags);

// The documents of a file: its text in canonical spelling
// (framework/CanonicalXml.h), made in one pass over its bytes and shared by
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
// into documents as CutDocuments cuts them; comments, processing
// instructions and CDATA sections never cut.
TFileDocuments ReadFileDocuments(std::string_view bytes, const DocumentTags& tags);
// The same for a file's bytes that the caller gives up: the source text of
// a file's only document read as UTF-8 is made of them in place, not
// copied; otherwise they are let go once each document has its copy.
TFileDocuments ReadFileDocuments(std::string&& bytes, const DocumentTags& tags);

// The text a document item's reader reads (TLeitor::SetDocumentText) for a
// piece of text held in memory: its canonical spelling, read as UTF-8 when
// the piece declares UTF-8 in its first 50 characters.
std::string DocumentTextToRead(std::string_view piece);

}  // namespace framework
