#include "framework/xml/XmlEvents.h"

#include <algorithm>

#include "framework/xml/ReaderParser.h"
#include "framework/xml/XmlText.h"

namespace framework {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The first chunk given to the parser (they double: ParseInDoublingChunks).
// The parser copies each chunk before it parses it, and a document's parser
// stops where the next document begins: a small first chunk keeps a file of
// many small documents from being copied a chunk's size per document.
constexpr std::size_t kFirstChunk = 4 * 1024;

std::size_t SkipBlanks(std::string_view input, std::size_t from) {
    if (from == 0 && input.starts_with("\xEF\xBB\xBF")) from = 3;
    while (from < input.size() && IsXmlBlank(input[from])) ++from;
    return from;
}

// Passes one text's events on, document by document, with their place in
// the whole text.
class EventReader {
public:
    EventReader(std::string_view input, TXmlEventSink& sink) : input_(input), sink_(sink) {}

    TXmlEventsEnd Run() {
        std::size_t at = SkipBlanks(input_, 0);
        if (at == input_.size()) return {EmptyXmlDamage(input_), at};
        while (at < input_.size()) {
            TXmlEventsEnd end = Document(at);
            if (end.damage) return end;
            if (end.at == npos) break;
            at = SkipBlanks(input_, end.at);
        }
        return {std::nullopt, input_.size()};
    }

private:
    // The document at `from`: where the next one begins (npos when the text
    // ends with this one), or its damage.
    TXmlEventsEnd Document(std::size_t from) {
        if (!owner_)
            owner_ = NewReaderParser("UTF-8");
        else
            ResetReaderParser(owner_.get(), "UTF-8");
        XML_Parser parser = owner_.get();
        parser_ = parser;
        base_ = lastEnd_ = from;
        depth_ = 0;
        rootEnded_ = inDoctype_ = false;
        error_ = XML_ERROR_NONE;
        XML_SetReturnNSTriplet(parser, XML_TRUE);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, Guarded<OnStart>, Guarded<OnEnd>);
        XML_SetCharacterDataHandler(parser, Guarded<OnText>);
        XML_SetCommentHandler(parser, Guarded<OnComment>);
        XML_SetProcessingInstructionHandler(parser, Guarded<OnInstruction>);
        XML_SetXmlDeclHandler(parser, Guarded<OnDeclaration>);
        XML_SetDoctypeDeclHandler(parser, Guarded<OnDoctypeStart>, Guarded<OnDoctypeEnd>);
        XML_SetSkippedEntityHandler(parser, OnSkippedEntity);
        if (ParseInDoublingChunks(parser, input_, from, kFirstChunk, failure_, [](std::size_t) {}))
            return {std::nullopt, npos};
        const XML_Error code = error_ != XML_ERROR_NONE ? error_ : XML_GetErrorCode(parser);
        const std::size_t where = from + static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(parser)));
        // Past the end of a document: the next begins where the parser met
        // what no document may hold after its end.
        if (rootEnded_ && where > from) return {std::nullopt, where};
        return {DamageAt(input_, from, XML_GetCurrentLineNumber(parser), DamageColumn(input_, where, parser, code),
                         DamageTextOf(code)),
                where};
    }

    // Where the current event's text stands in the whole input.
    std::size_t At() const {
        return base_ + static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(parser_)));
    }
    std::size_t Size() const { return static_cast<std::size_t>(std::max(0, XML_GetCurrentByteCount(parser_))); }

    static EventReader& Of(void* data) { return *static_cast<EventReader*>(data); }

    // A handler through which no exception passes into the parser's frames:
    // what a sink raises stops the parser and is raised again once the
    // parser has returned (the handlers the stopped parser may still call
    // do nothing).
    template <auto Handler, class... Args>
    static void Guarded(void* data, Args... args) noexcept {
        RunGuarded(Of(data).failure_, [&] { Handler(data, args...); });
    }

    void Markup() {
        if (inDoctype_) return;  // the subset's own comments and instructions
        const std::size_t at = At(), size = Size();
        if (input_.compare(at, 1, "&") == 0) return;  // of an entity's text: no markup of the file
        sink_.Markup(at, size);
        lastEnd_ = at + size;
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        EventReader& r = Of(data);
        ++r.depth_;
        const std::size_t at = r.At(), size = r.Size();
        r.sink_.StartTag(at, size, name, attributes);
        r.lastEnd_ = at + size;
    }
    static void OnEnd(void* data, const XML_Char* name) {
        EventReader& r = Of(data);
        if (--r.depth_ == 0) r.rootEnded_ = true;
        const std::size_t at = r.At(), size = r.Size();
        r.sink_.EndTag(at, size, name);
        r.lastEnd_ = at + size;
    }
    static void OnText(void* data, const XML_Char* s, int size) {
        EventReader& r = Of(data);
        r.sink_.Text(r.At(), r.Size(), std::string_view(s, static_cast<std::size_t>(size)));
    }
    static void OnComment(void* data, const XML_Char*) { Of(data).Markup(); }
    static void OnInstruction(void* data, const XML_Char*, const XML_Char*) { Of(data).Markup(); }
    static void OnDeclaration(void* data, const XML_Char*, const XML_Char*, int) { Of(data).Markup(); }
    // The parser reports the document type declaration at its "[" (or
    // where its name ends) and its end at its last ">": it is the text from
    // the end of the markup before it, blanks skipped, to there.
    static void OnDoctypeStart(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        EventReader& r = Of(data);
        r.doctypeFrom_ = r.lastEnd_;
        while (r.doctypeFrom_ < r.input_.size() && IsXmlBlank(r.input_[r.doctypeFrom_])) ++r.doctypeFrom_;
        r.inDoctype_ = true;
    }
    static void OnDoctypeEnd(void* data) {
        EventReader& r = Of(data);
        r.inDoctype_ = false;
        const std::size_t end = r.At() + r.Size();
        r.sink_.Markup(r.doctypeFrom_, end - r.doctypeFrom_);
        r.lastEnd_ = end;
    }
    // An entity declared nowhere the parser read: refused, as the readers
    // refuse it.
    static void OnSkippedEntity(void* data, const XML_Char*, int) {
        EventReader& r = Of(data);
        r.error_ = XML_ERROR_UNDEFINED_ENTITY;
        XML_StopParser(r.parser_, XML_FALSE);
    }

    std::string_view input_;
    TXmlEventSink& sink_;
    ParserPtr owner_;  // one parser for the documents in turn
    XML_Parser parser_ = nullptr;
    std::size_t base_ = 0;     // where the document being read begins
    std::size_t lastEnd_ = 0;  // the end of the last event's text
    std::size_t doctypeFrom_ = 0;
    int depth_ = 0;
    bool rootEnded_ = false, inDoctype_ = false;
    XML_Error error_ = XML_ERROR_NONE;
    TParseFailure failure_;  // what a handler raised, when it stopped the parser
};

}  // namespace

TXmlEventsEnd ParseXmlEvents(std::string_view xml, TXmlEventSink& sink) { return EventReader(xml, sink).Run(); }

}  // namespace framework
