#pragma once
// The XML parser as the readers use it (expat, set up in CanonicalXml.cpp),
// for every reader of a file's markup: the canonical text and the pane's
// page (framework/xml/XmlEvents.h) parse with the same set-up, so they accept
// and refuse the same files, in the same words.
#include <expat.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/xml/CanonicalXml.h"

namespace framework {

// Between a name's namespace and its local name in the parser's events (a
// character no XML text may hold).
inline constexpr char kNamespaceSeparator = '\x01';

// The largest chunk the parser is given (it takes a chunk's size as an int).
inline constexpr std::size_t kLargestChunk = std::size_t{1} << 28;

// What stopped a parse from inside a handler: the first exception a
// handler raised, to be raised again once the parser has returned, for no
// exception may pass through the parser's frames, which are C.
struct TParseFailure {
    XML_Parser parser = nullptr;
    std::exception_ptr raised;
};

// Runs `handler` as the parser calls it: the first exception it raises stops
// the parser and is kept in `failure`; once one is kept, the handlers the
// stopped parser may still call do nothing.
template <class Handler>
void RunGuarded(TParseFailure& failure, Handler&& handler) noexcept {
    if (failure.raised) return;
    try {
        handler();
    } catch (...) {
        failure.raised = std::current_exception();
        XML_StopParser(failure.parser, XML_FALSE);
    }
}

// Gives `parser` the bytes of `input` from `from` on, in chunks that double
// from `firstChunk`: the parser reads a token cut by a chunk's end again from
// its start with the next chunk, so that a start tag of a million
// attributes, read again a chunk of equal size after another, would take
// time growing with its square (5.5 s for 12 MB); with chunks that double,
// each is read again a few times at most. `afterFirst` is called with the
// bytes read when the first chunk left some unread. True when the parser
// took the whole input; false when it stopped or failed. Raises what a
// handler kept in `failure`.
template <class AfterFirst>
bool ParseInDoublingChunks(XML_Parser parser, std::string_view input, std::size_t from, std::size_t firstChunk,
                           TParseFailure& failure, AfterFirst&& afterFirst) {
    failure = {parser, nullptr};
    bool whole = false;
    for (std::size_t at = from, chunk = firstChunk;; chunk = std::min(2 * chunk, kLargestChunk)) {
        const std::size_t size = std::min(chunk, input.size() - at);
        const bool last = at + size == input.size();
        if (XML_Parse(parser, input.data() + at, static_cast<int>(size), last ? XML_TRUE : XML_FALSE) ==
            XML_STATUS_ERROR)
            break;
        if (last) {
            whole = true;
            break;
        }
        at += size;
        if (chunk == firstChunk) afterFirst(at - from);
    }
    if (failure.raised) std::rethrow_exception(failure.raised);
    return whole;
}

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// A namespace-aware parser reading `encoding` ("UTF-8" or "windows-1252"):
// the entities of the internal subset expand, the named accented letters
// older programs write are known, an external entity reads as empty and
// nothing is ever read from a file or the network.
ParserPtr NewReaderParser(const char* encoding);
// The parser made ready for the next document, set up as NewReaderParser's
// (a parser used again rather than made anew: a file of many small
// documents reads without a parser's making for each); `encoding` null for
// a parser just made.
void ResetReaderParser(XML_Parser parser, const char* encoding);

// What is wrong, by the parser's error code, in the readers' words.
std::string DamageTextOf(XML_Error code);

// The column of the character the parser stopped at, counted from 1, for
// its error `code` at byte `where` of `input`: a "&" or "<" that begins no
// markup is the bad character, though the parser stops at the one after it.
XML_Size DamageColumn(std::string_view input, std::size_t where, XML_Parser parser, XML_Error code);

// The damage of `input`, a text of blanks alone, or of nothing.
EDamagedXml EmptyXmlDamage(std::string_view input);

// The damage `what` at the parser's `line` and `column` of the document that
// begins at `from` of `input`, placed in the whole input.
EDamagedXml DamageAt(std::string_view input, std::size_t from, XML_Size line, XML_Size column, std::string_view what);

}  // namespace framework
