#pragma once
// Cutting a file's text into the documents it holds, for the document
// collections (NF-e, CT-e). A file may hold a bare document, a processed one
// (the document and its protocol in a wrapper) or several one after another.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// The tags of one document kind.
struct DocumentTags {
    std::string_view open;          // "<NFe": followed by '>' or a blank
    std::string_view close;         // "</NFe>"
    std::string_view wrapperClose;  // "</nfeProc>"
    std::string_view olderWrapperClose;  // "</procNFe>"
};

// The documents of a text already in Windows-1252, in text order: a bare
// document ends at its closing tag, a processed one at the wrapper's
// closing tag (else the older wrapper's) that closes it before the next
// document opens. Text before the first document stays at the head of the
// first piece; text after the last one is dropped; blanks between pieces
// are dropped. The views point into `text`.
std::vector<std::string_view> CutDocuments(std::string_view text, const DocumentTags& tags);

// Takes the bytes of a file from UTF-8 as framework::DecodeXmlBytes does,
// cuts them into documents and hands each piece to `read`, ready for its
// document item (which decodes a piece that still declares UTF-8). When the
// text was taken from UTF-8 as a whole, a UTF-8 declaration at the head of a
// later piece is dropped, since that piece is no longer UTF-8. An exception
// of `read` leaves at once.
void ForEachDocument(std::string_view bytes, const DocumentTags& tags,
                     const std::function<void(std::string_view piece)>& read);

// The text a document item's reader reads (TLeitor::SetDocumentText): taken
// from UTF-8 when the piece declares UTF-8 in its first 50 characters, its
// markup as the file writes it. The entities are not decoded here but in each
// value as it is read, so escaped text never becomes markup. What is not
// markup is kept out of the tag searches: each CDATA section becomes escaped
// text that reads as its content ("<", ">" and "&" as character
// references), and each comment is dropped. An unclosed section or comment
// runs to the end of the text.
std::string DocumentTextToRead(std::string_view piece);

}  // namespace framework
