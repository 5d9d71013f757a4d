#pragma once
// The XML parser as the readers use it (expat, set up in CanonicalXml.cpp),
// for every reader of a file's markup: the canonical text and the pane's
// page (framework/xml/XmlEvents.h) parse with the same set-up, so they accept
// and refuse the same files, in the same words.
#include <expat.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/xml/CanonicalXml.h"

namespace framework {

// Between a name's namespace and its local name in the parser's events (a
// character no XML text may hold).
inline constexpr char kNamespaceSeparator = '\x01';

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
