#include "framework/DocumentPieces.h"

#include "framework/DFeUtil.h"
#include "framework/DocumentCollection.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/AsciiSearch.h"
#include "framework/CanonicalXml.h"
#include "framework/XmlText.h"
#include "rtl/Cp1252.h"

namespace framework {

namespace {

// The next position of `what` at or after `from`, remembered so that the
// searches of one cut never scan the same stretch twice: the remembered
// position is reused until the cut has moved past it.
class NextOccurrence {
public:
    NextOccurrence(std::string_view text, std::string_view what) : text_(text), what_(what) {}
    size_t From(size_t from) {
        if (!valid_ || (found_ != std::string_view::npos && found_ < from)) {
            found_ = FindExact(text_, what_, from, text_.size());
            valid_ = true;
        }
        return found_;
    }

private:
    std::string_view text_, what_;
    size_t found_ = std::string_view::npos;
    bool valid_ = false;
};

// The next opening tag of a document ("<NFe>" or "<NFe " with attributes;
// "<NFeX" is another element).
class NextDocumentStart {
public:
    NextDocumentStart(std::string_view text, std::string_view open)
        : text_(text), open_(open), tag_(text, open) {}
    size_t From(size_t from) {
        for (;;) {
            const size_t at = tag_.From(from);
            if (at == std::string_view::npos) return at;
            const size_t after = at + open_.size();
            if (after < text_.size()) {
                const char c = text_[after];
                if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n') return at;
            }
            from = at + 1;
        }
    }

private:
    std::string_view text_;
    std::string_view open_;
    NextOccurrence tag_;
};

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The bytes of one document as UTF-8 with one declaration: as they stand
// (after their byte-order mark and declaration) when the file was read as
// UTF-8, else converted as EncodeXmlAsUtf8 converts a text.
std::string SourceXmlOf(std::string_view bytes, bool utf8) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // the byte-order mark
    if (!utf8) return EncodeXmlAsUtf8(bytes);
    std::size_t start = 0;
    while (start < bytes.size() && IsTrimmed(bytes[start])) ++start;
    if (bytes.substr(start).starts_with("<?xml")) {
        const std::size_t end = ProcessingInstructionEnd(bytes, start);
        if (end != std::string_view::npos) bytes.remove_prefix(end);
    }
    std::string source;
    source.reserve(kUtf8Declaration.size() + bytes.size());
    source.append(kUtf8Declaration);
    source.append(bytes);
    return source;
}

// "NFe" of "</NFe>".
std::string_view EndTagName(std::string_view closing) { return closing.substr(2, closing.size() - 3); }

}  // namespace

std::vector<std::string_view> CutDocuments(std::string_view text, const DocumentTags& tags) {
    std::vector<std::string_view> pieces;
    NextOccurrence close(text, tags.close);
    NextOccurrence wrapperClose(text, tags.wrapperClose);
    NextOccurrence olderWrapperClose(text, tags.olderWrapperClose);
    NextDocumentStart nextDocument(text, tags.open);
    size_t start = 0;
    for (;;) {
        const size_t a = close.From(start);
        if (a == std::string_view::npos) break;
        // A processed document closes with its wrapper after the document's
        // closing tag (the wrapper, else the older wrapper), unless another
        // document starts before that wrapper's closing tag: then this
        // document is bare, or closed by the other wrapper kind.
        size_t end = a + tags.close.size();
        const size_t other = nextDocument.From(end);
        const auto closesThisOne = [&](size_t wrapper) {
            return wrapper != std::string_view::npos &&
                   (other == std::string_view::npos || other > wrapper);
        };
        if (const size_t w = wrapperClose.From(a); closesThisOne(w))
            end = w + tags.wrapperClose.size();
        else if (const size_t w2 = olderWrapperClose.From(a); closesThisOne(w2))
            end = w2 + tags.olderWrapperClose.size();
        pieces.push_back(text.substr(start, end - start));
        start = end;
        while (start < text.size() && IsTrimmed(text[start])) ++start;
    }
    return pieces;
}

TFileDocuments ReadFileDocuments(std::string_view bytes, const DocumentTags& tags) {
    const std::string_view watched[] = {EndTagName(tags.close), EndTagName(tags.wrapperClose),
                                        EndTagName(tags.olderWrapperClose)};
    TCanonicalXml canonical = CanonicalXmlOfBytes(bytes, watched);
    TFileDocuments documents;
    // Where each piece stands in the bytes.
    std::vector<std::pair<std::size_t, std::size_t>> inputs;
    std::size_t inputEnd = 0;
    for (const std::string_view piece : CutDocuments(canonical.text, tags)) {
        TDocumentPiece& p = documents.pieces.emplace_back();
        p.begin = static_cast<std::size_t>(piece.data() - canonical.text.data());
        p.end = p.begin + piece.size();
        // Each piece ends just after a watched end tag: its place in the
        // bytes is that tag's.
        const auto mark = std::lower_bound(canonical.marks.begin(), canonical.marks.end(), p.end,
                                           [](const TCanonicalXml::Mark& m, std::size_t end) { return m.textEnd < end; });
        std::size_t inputBegin = inputEnd;
        if (inputBegin > 0)
            while (inputBegin < bytes.size() && IsTrimmed(bytes[inputBegin])) ++inputBegin;
        inputEnd = mark != canonical.marks.end() && mark->textEnd == p.end ? mark->inputEnd : bytes.size();
        inputs.emplace_back(inputBegin, inputEnd);
    }
    canonical.text.shrink_to_fit();  // it was given room for the whole file
    documents.text = TLeitor::ShareText(std::move(canonical.text));
    for (std::size_t i = 0; i < inputs.size(); ++i)
        documents.pieces[i].sourceXml =
            SourceXmlOf(bytes.substr(inputs[i].first, inputs[i].second - inputs[i].first), canonical.utf8);
    return documents;
}

std::string DocumentTextToRead(std::string_view piece) { return CanonicalXmlOfText(piece); }

void TDocumentItemTexts::SetSourceXml(std::string_view text) { SetSourceXml(EncodeXmlAsUtf8(text)); }

void TDocumentItemTexts::SetSourceXml(std::string&& utf8Xml) {
    SourceXml = std::move(utf8Xml);
    signed_ = IsSignedXml(SourceXml);
}

const std::string& TDocumentItemTexts::SignedXml() const {
    static const std::string kNone;
    return signed_ ? SourceXml : kNone;
}

}  // namespace framework
