#include "framework/documents/DocumentPieces.h"

#include "framework/codes/DFeUtil.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/AsciiSearch.h"
#include "framework/xml/CanonicalXml.h"
#include "framework/xml/XmlText.h"
#include "rtl/Cp1252.h"
#include "rtl/Files.h"

namespace framework {

namespace {

// The next position at or after `from` of a tag whose every position is
// known (in text order).
class NextOccurrence {
public:
    explicit NextOccurrence(const std::vector<size_t>& known) : known_(known) {}
    size_t From(size_t from) const {
        const auto at = std::lower_bound(known_.begin(), known_.end(), from);
        return at == known_.end() ? std::string_view::npos : *at;
    }

private:
    const std::vector<size_t>& known_;
};

// The next position of `what` at or after `from`, remembered so that the
// searches of one cut never scan the same stretch twice: the remembered
// position is reused until the cut has moved past it.
class NextFound {
public:
    NextFound(std::string_view text, std::string_view what) : text_(text), what_(what) {}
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
    NextFound tag_;
};

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Where the bytes of a document kept in its source text begin: after the
// byte-order mark and, when read as UTF-8, after the XML declaration (with
// the blanks before it); kUtf8Declaration goes in front of them.
std::size_t SourceStart(std::string_view bytes, bool utf8) {
    std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // the byte-order mark
    if (!utf8) return start;
    std::size_t at = start;
    while (at < bytes.size() && IsTrimmed(bytes[at])) ++at;
    if (bytes.substr(at).starts_with("<?xml")) {
        const std::size_t end = ProcessingInstructionEnd(bytes, at);
        if (end != std::string_view::npos) start = end;
    }
    return start;
}

// The bytes of one document as UTF-8 with one declaration: as they stand
// (from their SourceStart) when the file was read as UTF-8, else converted
// as EncodeXmlAsUtf8 converts a text.
std::string SourceXmlOf(std::string_view bytes, bool utf8) {
    bytes.remove_prefix(SourceStart(bytes, utf8));
    if (!utf8) return EncodeXmlAsUtf8(bytes);
    std::string source;
    source.reserve(kUtf8Declaration.size() + bytes.size());
    source.append(kUtf8Declaration);
    source.append(bytes);
    return source;
}

// The same made of the bytes themselves (the file's only document,
// [0, end) of them), when the file was read as UTF-8 and its declaration
// fits where it goes without moving them elsewhere; false otherwise, the
// bytes unchanged.
bool MakeSourceXmlOf(std::string& bytes, std::size_t end, bool utf8) {
    if (!utf8) return false;
    const std::size_t start = SourceStart(std::string_view(bytes).substr(0, end), utf8);
    if (end - start + kUtf8Declaration.size() > bytes.capacity()) return false;
    bytes.resize(end);
    bytes.replace(0, start, kUtf8Declaration);
    return true;
}

// "NFe" of "</NFe>".
std::string_view EndTagName(std::string_view closing) { return closing.substr(2, closing.size() - 3); }

// Where every closing tag of a document kind (the document's, the wrapper's
// and the older wrapper's) stands in a text, in text order.
struct ClosingTags {
    std::vector<size_t> close, wrapperClose, olderWrapperClose;
};

// The documents of a canonical text (see ReadFileDocuments), given where
// its closing tags stand. The views point into `text`.
std::vector<std::string_view> Cut(std::string_view text, const DocumentTags& tags, const ClosingTags& known) {
    std::vector<std::string_view> pieces;
    const NextOccurrence close(known.close), wrapperClose(known.wrapperClose),
        olderWrapperClose(known.olderWrapperClose);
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

// The closing tags of `tags` in a canonical text, from the marks the
// tokeniser left at the end tags it watched (those of `tags`, and maybe
// others'): the text holds "</NFe>" only where it writes that end tag.
ClosingTags ClosingTagsOf(std::string_view text, std::span<const TCanonicalXml::Mark> marks, const DocumentTags& tags) {
    ClosingTags known;
    for (const TCanonicalXml::Mark& mark : marks)
        for (auto [tag, at] : {std::pair{tags.close, &known.close}, std::pair{tags.wrapperClose, &known.wrapperClose},
                               std::pair{tags.olderWrapperClose, &known.olderWrapperClose}})
            if (mark.textEnd >= tag.size() && text.substr(mark.textEnd - tag.size(), tag.size()) == tag) {
                at->push_back(mark.textEnd - tag.size());
                break;
            }
    return known;
}

// The documents of the bytes with where each one stands in them, its
// source text not yet made.
struct TCutFile {
    TFileDocuments documents;
    std::vector<std::pair<std::size_t, std::size_t>> inputs;  // [begin, end) in the bytes, by piece
    bool utf8 = false;
    std::string utf8Input;  // a UTF-16 file's bytes as UTF-8, which `inputs` refer to
};

// The end tags that the canonical pass watches for one kind of document.
std::array<std::string_view, 3> WatchedEnds(const DocumentTags& tags) {
    return {EndTagName(tags.close), EndTagName(tags.wrapperClose), EndTagName(tags.olderWrapperClose)};
}

// The documents of `tags` in the bytes, given their canonical text with the
// marks of (at least) the kind's watched end tags.
TCutFile CutFile(std::string_view bytes, const TLeitor::SharedText& text, std::span<const TCanonicalXml::Mark> marks,
                 bool utf8, const DocumentTags& tags) {
    const std::string_view canonical = text->bytes;
    TCutFile cut;
    std::size_t inputEnd = 0;
    const ClosingTags closingTags = ClosingTagsOf(canonical, marks, tags);
    for (const std::string_view piece : Cut(canonical, tags, closingTags)) {
        TDocumentPiece& p = cut.documents.pieces.emplace_back();
        p.begin = static_cast<std::size_t>(piece.data() - canonical.data());
        p.end = p.begin + piece.size();
        // Each piece ends just after a watched end tag: its place in the
        // bytes is that tag's (no other watched tag ends there).
        const auto mark = std::lower_bound(marks.begin(), marks.end(), p.end,
                                           [](const TCanonicalXml::Mark& m, std::size_t end) { return m.textEnd < end; });
        std::size_t inputBegin = inputEnd;
        if (inputBegin > 0)
            while (inputBegin < bytes.size() && IsTrimmed(bytes[inputBegin])) ++inputBegin;
        inputEnd = mark != marks.end() && mark->textEnd == p.end ? mark->inputEnd : bytes.size();
        cut.inputs.emplace_back(inputBegin, inputEnd);
    }
    cut.utf8 = utf8;
    cut.documents.text = text;
    return cut;
}

TCutFile CutFile(std::string_view bytes, const DocumentTags& tags) {
    const auto watched = WatchedEnds(tags);
    TCanonicalXml canonical = CanonicalXmlOfBytes(bytes, watched);
    const std::string_view input = canonical.utf8Input.empty() ? bytes : std::string_view(canonical.utf8Input);
    TCutFile cut = CutFile(input, TLeitor::ShareText(std::move(canonical.text)), canonical.marks, canonical.utf8, tags);
    cut.utf8Input = std::move(canonical.utf8Input);
    return cut;
}

// Each document's source text, copied from the bytes (a UTF-16 file's, from
// the same as UTF-8).
void CopySources(TCutFile& cut, std::string_view bytes) {
    if (!cut.utf8Input.empty()) bytes = cut.utf8Input;
    for (std::size_t i = 0; i < cut.inputs.size(); ++i) {
        const auto [begin, end] = cut.inputs[i];
        cut.documents.pieces[i].sourceXml = SourceXmlOf(bytes.substr(begin, end - begin), cut.utf8);
    }
}

}  // namespace

TFileDocuments ReadFileDocuments(std::string_view bytes, const DocumentTags& tags) {
    TCutFile cut = CutFile(bytes, tags);
    CopySources(cut, bytes);
    return std::move(cut.documents);
}

TFileDocuments ReadFileDocuments(std::string&& bytes, const DocumentTags& tags) {
    TCutFile cut = CutFile(bytes, tags);
    if (!cut.utf8Input.empty()) bytes = std::move(cut.utf8Input);
    // The only document begins the bytes ([0, end) of them).
    if (cut.inputs.size() == 1 && MakeSourceXmlOf(bytes, cut.inputs[0].second, cut.utf8)) {
        cut.documents.pieces[0].sourceXml = std::move(bytes);
    } else {
        CopySources(cut, bytes);
    }
    std::string().swap(bytes);
    return std::move(cut.documents);
}

TXmlFile::TXmlFile(const std::string& path, std::initializer_list<DocumentTags> kinds)
    : path_(path), bytes_(rtl::ReadFileBytes(path)) {
    for (const DocumentTags& tags : kinds)
        for (const std::string_view name : WatchedEnds(tags))
            if (std::find(watched_.begin(), watched_.end(), name) == watched_.end()) watched_.emplace_back(name);
    const std::vector<std::string_view> watched(watched_.begin(), watched_.end());
    TCanonicalXml canonical;
    try {
        canonical = CanonicalXmlOfBytes(bytes_, watched);
    } catch (const EDamagedXml& damage) {
        damage_ = damage;
        text_ = TLeitor::ShareText(std::string());
        return;
    }
    if (!canonical.utf8Input.empty()) bytes_ = std::move(canonical.utf8Input);
    text_ = TLeitor::ShareText(std::move(canonical.text));
    marks_ = std::move(canonical.marks);
    utf8_ = canonical.utf8;
}

bool TXmlFile::Watches(const DocumentTags& tags) const {
    for (const std::string_view name : WatchedEnds(tags))
        if (std::find(watched_.begin(), watched_.end(), name) == watched_.end()) return false;
    return true;
}

TFileDocuments TXmlFile::Documents(const DocumentTags& tags) const {
    if (damage_) throw *damage_;
    if (!Watches(tags)) return ReadFileDocuments(std::string_view(bytes_), tags);
    TCutFile cut = CutFile(bytes_, text_, marks_, utf8_, tags);
    CopySources(cut, bytes_);
    return std::move(cut.documents);
}

}  // namespace framework
