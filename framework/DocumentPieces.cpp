#include "framework/DocumentPieces.h"

#include "framework/DFeUtil.h"
#include "framework/DocumentCollection.h"

#include <string>

#include "framework/AsciiSearch.h"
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

// A piece of a text that was taken from UTF-8 as a whole: a UTF-8
// declaration at its head no longer holds and is dropped, so that the
// piece is not decoded a second time.
std::string_view WithoutUtf8Declaration(std::string_view piece) {
    if (piece.substr(0, 5) != "<?xml" || !IsUtf8Declared(piece)) return piece;
    const size_t end = ProcessingInstructionEnd(piece, 0);
    if (end == std::string_view::npos) return piece;
    piece.remove_prefix(end);
    while (!piece.empty() && IsTrimmed(piece.front())) piece.remove_prefix(1);
    return piece;
}

// The text with each CDATA section as escaped text and each comment
// dropped (see DocumentTextToRead).
std::string WithCharacterDataAsText(std::string_view text) {
    constexpr std::string_view kCData = "<![CDATA[", kCDataEnd = "]]>";
    constexpr std::string_view kComment = "<!--", kCommentEnd = "-->";
    size_t section = text.find("<!");
    if (section == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t from = 0;
    for (; section != std::string_view::npos; section = text.find("<!", from)) {
        const std::string_view rest = text.substr(section);
        const bool cdata = rest.starts_with(kCData);
        if (!cdata && !rest.starts_with(kComment)) {
            out.append(text.substr(from, section + 2 - from));
            from = section + 2;
            continue;
        }
        out.append(text.substr(from, section - from));
        const std::string_view open = cdata ? kCData : kComment, close = cdata ? kCDataEnd : kCommentEnd;
        const size_t end = text.find(close, section + open.size());
        const size_t contentEnd = end == std::string_view::npos ? text.size() : end;
        from = end == std::string_view::npos ? text.size() : end + close.size();
        if (!cdata) continue;
        for (const char c : text.substr(section + open.size(), contentEnd - section - open.size())) {
            switch (c) {
                case '&': out += "&#38;"; break;
                case '<': out += "&#60;"; break;
                case '>': out += "&#62;"; break;
                default: out += c; break;
            }
        }
    }
    out.append(text.substr(from));
    return out;
}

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

void ForEachDocument(std::string_view bytes, const DocumentTags& tags,
                     const std::function<void(std::string_view piece)>& read) {
    const std::string decoded = DecodeXmlBytes(bytes);
    // Only a text taken from UTF-8 as a whole has pieces whose UTF-8
    // declaration no longer holds. In a text kept as it stands (another
    // encoding declared, or bytes that are not UTF-8 throughout) a later
    // document that declares UTF-8 is still decoded on its own.
    const bool wholeFromUtf8 = decoded != bytes && rtl::IsWellFormedUtf8(bytes);
    for (const std::string_view piece : CutDocuments(decoded, tags))
        read(wholeFromUtf8 ? WithoutUtf8Declaration(piece) : piece);
}

std::string DocumentTextToRead(std::string_view piece) {
    return WithCharacterDataAsText(DecodeTextIfUtf8(piece, IsUtf8Declared(piece)));
}

void TDocumentItemTexts::SetSourceXml(std::string_view text) {
    SourceXml = EncodeXmlAsUtf8(text);
    SignedXml = IsSignedXml(text) ? SourceXml : std::string();
}

}  // namespace framework
