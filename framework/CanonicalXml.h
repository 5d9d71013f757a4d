#pragma once
// The text the document readers read: a file's XML in one spelling, made in
// one pass over its bytes by a tokeniser of XML 1.0 that never refuses.
//
//   start tag   <name attr="value" attr="value">  one blank before each
//               attribute, double quotes, none around "="; an empty
//               element <a/> as <a></a>; namespace declarations dropped
//   end tag     </name>
//   text        references resolved (&#50;, &#x32;, &lt; ...; also the named
//               accented letters of Portuguese, &aacute; ..., which older
//               programs write), then "&", "<", ">" and the double quote
//               escaped as &amp; &lt; &gt; &quot;: the only references the
//               text holds. A stretch of blanks alone between two tags, or
//               outside every element, is dropped (next to a CDATA section,
//               a comment or an instruction it may be part of a value and
//               stays). Attribute values as XML normalises them (a tab or
//               line break as a blank).
//   CDATA       as escaped text
//   dropped     comments, processing instructions (the XML declaration
//               among them) and the document type declaration
//   names       a prefix bound to the namespace of the NF-e, the CT-e or the
//               XML signature is dropped: <p:nNF> is <nNF>
//
// So a substring search for "<nNF>", "</nNF>" or ' Id="' meets markup only,
// a document's own text never becomes markup, and every well-formed spelling
// of a file gives the same text. What is not well formed is read as far as
// it goes: a "<" that opens no markup and an end tag that does not close are
// text; a start tag ends at the next "<" when its ">" is missing; an
// unclosed comment or CDATA section runs to the end; a reference that is
// not one ("&", "&foo;", "&#xZ;") stays as written, as text.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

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
    // stretches that declare UTF-8 on their own read as UTF-8).
    bool utf8 = false;
};

// The bytes of a file, read as framework::DecodeXmlBytes reads them: UTF-8
// by byte-order mark, declaration or its absence when they are well formed;
// otherwise Windows-1252 as they stand, where a later document (its own XML
// declaration) that declares UTF-8 and is well formed is read as UTF-8.
TCanonicalXml CanonicalXmlOfBytes(std::string_view bytes, std::span<const std::string_view> watchedEnds = {});

// A document's text (Windows-1252; read as UTF-8 when it declares UTF-8 in
// its first 50 characters and is well formed) in the spelling above.
std::string CanonicalXmlOfText(std::string_view text);

// The same, the runs of bytes (blanks, names) read eight bytes or
// one at a time where CanonicalXmlOfText reads sixteen at once: the same
// text, which tests compare with it.
std::string CanonicalXmlOfTextInNarrowSteps(std::string_view text);

// A value of the canonical text as the characters it stands for: &amp;
// &lt; &gt; &quot; resolved (nothing else is escaped there).
std::string UnescapeCanonical(std::string_view value);

}  // namespace framework
