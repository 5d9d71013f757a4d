#pragma once
// The text the document readers read: a file's XML in one spelling, written
// from the events of a conforming, namespace-aware XML parser (expat).
//
//   start tag   <name attr="value" attr="value">  one blank before each
//               attribute, double quotes, none around "="; an empty
//               element <a/> as <a></a>; namespace declarations dropped.
//               A field (an element holding text other than blanks) is
//               written without its attributes: it is always
//               <name>value</name>, whatever attributes the file gives it;
//               a group, or an empty element, keeps its own. A field's
//               value is its own text: an element inside a field, and all
//               it holds, is dropped.
//   end tag     </name>
//   text        as the parser reports it (references and entities resolved),
//               its line ends as the file writes them (CR LF, CR or LF), then "&", "<", ">" and the double quote
//               escaped as &amp; &lt; &gt; &quot;: the only references the
//               text holds. A stretch of blanks alone between two tags is
//               dropped (one that holds a CDATA section stays). Attribute
//               values as XML normalises them (a tab or line break as a
//               blank).
//   CDATA       as escaped text
//   dropped     comments, processing instructions (the XML declaration
//               among them) and the document type declaration
//   names       an element of the document's is written by its local name
//               (<p:nNF> is <nNF>): one of no namespace outside an NF-e or
//               a CT-e; one of the NF-e's namespace outside a CT-e, and
//               of the CT-e's outside an NF-e; one of the XML signature's
//               namespace that is a Signature or inside one (and inside a
//               signature only those). Any other element, and every
//               element inside it, is written as "_:" and its local name
//               (<nNF xmlns="urn:x"> is <_:nNF>), so that no reader's
//               search meets it. An attribute is the document's only
//               without a prefix (q:Id is written _:Id).
//   entities    those of the document's internal subset expand as the
//               parser expands them (within the parser's bound on
//               expansion); the named accented letters older programs write
//               (&aacute; ...) are known without a declaration. Nothing a
//               file says makes the program read another file or the
//               network: an external entity reads as empty.
//
// So a substring search for "<nNF>", "</nNF>" or ' Id="' meets markup only,
// a document's own text never becomes markup, and every well-formed
// spelling of a file gives the same text. A file may hold several documents
// one after another (each a well-formed XML document, with or without its
// own declaration and byte-order mark, as files joined by cat). A file that is not well formed gives no text: it raises
// EDamagedXml, naming the line and what is wrong.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exceptions.h"

namespace framework {

// A file or text that is not well-formed XML: "XML danificado na linha 12,
// coluna 5: <what is wrong>."
class EDamagedXml : public rtl::Exception {
public:
    EDamagedXml(long line, long column, std::string_view what);
    long Line() const { return line_; }
    long Column() const { return column_; }

private:
    long line_, column_;
};

// The memory a file's text needs is lacking: "Memória insuficiente para ler
// o XML."
class EXmlNoMemory : public rtl::Exception {
public:
    EXmlNoMemory();
};

struct TCanonicalXml {
    std::string text;  // Windows-1252, in the spelling above; its capacity
                       // is at most a sixteenth more than its size
    // For each end tag named in the watch list (in text order): where it
    // ends in `text` and in the input, just after its ">".
    struct Mark {
        std::size_t textEnd;
        std::size_t inputEnd;
    };
    std::vector<Mark> marks;
    // The input was read as UTF-8 as a whole (else as Windows-1252, with the
    // documents that declare UTF-8 on their own read as UTF-8).
    bool utf8 = false;
    // When the input was UTF-16 (by its byte-order mark): the same as UTF-8,
    // beginning with UTF-8's byte-order mark, to which the marks' inputEnd
    // refer; empty otherwise.
    std::string utf8Input;
};

// The bytes of a file: UTF-16 by byte-order mark; UTF-8 by byte-order mark,
// declaration or its absence when they are well formed; otherwise
// Windows-1252 as they stand (whatever single-byte encoding they declare),
// where each document is read as it would be alone: as UTF-8 by its own
// byte-order mark, declaration or its absence when it is well formed UTF-8
// (up to the next XML declaration). Blanks before each document, and a
// byte-order mark at its start (files joined one after another), are
// skipped. Raises EDamagedXml, or EXmlNoMemory when memory lacks.
TCanonicalXml CanonicalXmlOfBytes(std::string_view bytes, std::span<const std::string_view> watchedEnds = {});

// A document's text (Windows-1252; read as UTF-8 when it declares UTF-8 in
// its first 50 characters and is well formed) in the spelling above. Raises
// EDamagedXml.
std::string CanonicalXmlOfText(std::string_view text);

// UTF-16 bytes beginning with their byte-order mark (FF FE or FE FF) as
// UTF-8 beginning with UTF-8's; the bytes unchanged when they have no such
// mark. Raises EDamagedXml on a lone surrogate or an odd last byte.
std::string Utf16BytesToUtf8(std::string_view bytes);
// True when the bytes begin with a UTF-16 byte-order mark.
bool HasUtf16Bom(std::string_view bytes);

// A value of the canonical text as the characters it stands for: &amp;
// &lt; &gt; &quot; resolved (nothing else is escaped there).
std::string UnescapeCanonical(std::string_view value);

}  // namespace framework
