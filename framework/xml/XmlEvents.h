#pragma once
// A text's markup as the parser the readers use reports it (expat, set up as
// theirs: framework/xml/ReaderParser.h), event by event, each with where its
// text stands in the input, for a reader that shows the text as it is
// written (the pane's page) and must see the tree the readers read.
#include <cstddef>
#include <optional>
#include <string_view>

#include "framework/xml/CanonicalXml.h"

namespace framework {

// The events of a parse, in the text's order. `at` and `size` are the bytes
// of the input the event stands for: a tag, a declaration, a comment, an
// instruction or a document type declaration as the file writes it. What an
// entity's replacement text holds is reported at the entity's reference (the
// bytes at `at` then begin with "&"); a character or predefined reference's
// text also stands at its reference.
class TXmlEventSink {
public:
    virtual ~TXmlEventSink() = default;
    // `name` and each attribute's name as namespace, local name and prefix
    // joined by kNamespaceSeparator (the prefix left out when there is
    // none, the namespace too when the name has none); `attributes` pairs of
    // name and value, then null.
    virtual void StartTag(std::size_t at, std::size_t size, const char* name, const char** attributes) = 0;
    // `size` is 0 for the end of an element written empty (<a/>): its
    // start tag ended at `at`.
    virtual void EndTag(std::size_t at, std::size_t size, const char* name) = 0;
    // UTF-8 text as the parser gives it, references resolved; a stretch of
    // text may come in several pieces.
    virtual void Text(std::size_t at, std::size_t size, std::string_view text) = 0;
    // A declaration, comment, instruction or document type declaration
    // (with its internal subset, whose declarations are no event of their
    // own).
    virtual void Markup(std::size_t at, std::size_t size) = 0;
};

struct TXmlEventsEnd {
    // Where the parse stopped, when the text is not well formed: the
    // readers' word on it, and the byte where the parser found it.
    std::optional<EDamagedXml> damage;
    std::size_t at = 0;
};

// The events of UTF-8 `xml`, document after document as the readers read a
// file of several, up to the end or the damage, which the result names.
TXmlEventsEnd ParseXmlEvents(std::string_view xml, TXmlEventSink& sink);

}  // namespace framework
