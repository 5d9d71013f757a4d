#pragma once
// XML text and its encodings. Text in memory is Windows-1252; XML files are
// normally UTF-8. Plain functions without state.
//
// The two roads between them:
//
// - File bytes -> text in memory (showing a file in the window, loading it
//   into a document collection): DecodeXmlBytes. It takes the bytes as UTF-8
//   when they carry a UTF-8 byte-order mark, declare UTF-8 (double or single
//   quotes, any letter case, blanks around "=") or declare no encoding at
//   all (XML's default), and they are well-formed UTF-8; a text that claimed
//   UTF-8 loses that declaration, since it is Windows-1252 afterwards.
//   Bytes that are not well-formed UTF-8 are taken as Windows-1252 as they
//   stand, as is a file declaring another encoding. UTF-16 (by its
//   byte-order mark) is read as UTF-8 converted from it. Nothing is lost.
//   DecodeUtf8Xml is the older, narrower form (a UTF-8 declaration only in
//   the exact spelling IsUtf8Declared checks).
//
// - Text in memory -> UTF-8 (temp.xml shown in the browser pane, files
//   written, the source text kept with each document): EncodeXmlAsUtf8. The
//   result is well-formed UTF-8 beginning with exactly one declaration,
//   <?xml version="1.0" encoding="UTF-8"?>.
//
// IsUtf8Declared is the exact test that the readers use to decide whether a
// piece of text still is UTF-8; keep it as it is.
#include <string>
#include <string_view>

namespace framework {

// A blank as XML 1.0 defines it: space, tab, CR or LF.
inline bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The declaration that every UTF-8 XML text of the system begins with.
inline constexpr std::string_view kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Windows-1252 text as UTF-8.
std::string AnsiTextToUtf8(std::string_view text);
// UTF-8 as Windows-1252 (characters it lacks become "?"); the empty text when
// the input is not well-formed UTF-8.
std::string Utf8TextToAnsi(std::string_view text);
// Utf8TextToAnsi of the text when `isUtf8` is set and the text is well-formed
// UTF-8; otherwise the text unchanged (a text flagged as UTF-8 that is not
// is already Windows-1252).
std::string DecodeTextIfUtf8(std::string_view text, bool isUtf8);

// True when the first 50 characters, lower-cased, contain encoding="utf-8"
// (double quotes, no blanks around "=").
bool IsUtf8Declared(std::string_view text);

// Text in memory as a UTF-8 XML text with exactly one declaration: a text
// that declares UTF-8 and is well-formed UTF-8 is returned unchanged; any
// other text loses its own XML declaration, is converted from Windows-1252
// and gets kUtf8Declaration in front.
std::string EncodeXmlAsUtf8(std::string_view xml);

// The bytes of an XML file as text in memory (see above).
std::string DecodeXmlBytes(std::string_view bytes);

// How DecodeXmlBytes reads a file's bytes: `bomSize` bytes of byte-order
// mark to skip; `tryUtf8`: as UTF-8 when they are well formed (else as
// Windows-1252); `claimsUtf8`: they say they are UTF-8.
struct XmlBytesForm {
    size_t bomSize = 0;
    bool tryUtf8 = false;
    bool claimsUtf8 = false;
};
XmlBytesForm XmlBytesFormOf(std::string_view bytes);

// When IsUtf8Declared: the text converted from UTF-8 (taken as Windows-1252
// when it is not well-formed UTF-8) without its first processing
// instruction; otherwise the text unchanged.
std::string DecodeUtf8Xml(std::string_view xml);

// Just after the processing instruction (an XML declaration) that opens at
// `open`: after its "?>" when that comes before the next "<"; otherwise after
// its first ">" before the next "<", else at that "<". npos when the text ends
// first. A declaration that lost its "?" thus never swallows the markup up
// to a later document's "?>". When `examined` is given, the characters its
// searches looked at are added to it.
size_t ProcessingInstructionEnd(std::string_view text, size_t open, size_t* examined = nullptr);

// From the first "<?" up to its ProcessingInstructionEnd; the empty text when
// there is no "<?" or no end.
std::string FindFirstProcessingInstruction(std::string_view text);
// The text without that first processing instruction (unchanged when there
// is none).
std::string RemoveFirstProcessingInstruction(std::string_view text);

// Every occurrence of `oldText` replaced by `newText` (exact comparison); the
// text unchanged when there is none.
std::string ReplaceIfPresent(std::string_view text, std::string_view oldText,
                             std::string_view newText);

// Decoding: DecodeTextIfUtf8(text, fromUtf8), then the character entities
// replaced one after the other over the whole text ("&amp;lt;" ends as "<"):
// &amp; &lt; &gt; &quot; &#39;, the named accented letters of Portuguese and
// &apos;. Names are matched exactly; other numeric entities stay.
// Encoding: "&" "<" ">" the double quote and the apostrophe as &amp; &lt;
// &gt; &quot; &#39; (accented letters stay; fromUtf8 is ignored).
std::string ConvertXmlEntities(std::string_view text, bool decode, bool fromUtf8);

// The base letter of an accented Windows-1252 letter ("ã" gives "a"); any
// other character unchanged.
char BaseLetterOf(char c);
// Accented letters replaced by their base letters and every character other
// than backspace, LF, CR and " ".."~" replaced by a blank; same length.
std::string StripAccents(std::string_view text);

// The element named `element` (letter case ignored, also with the prefix
// "ns2:"): with its own tags when `withTags` is set, else its content; the
// empty text when it is absent. For tax-service responses.
std::string ExtractResponseTagText(std::string_view text, std::string_view element,
                                   bool withTags);
// The text between the first "<tag>" and the following "</tag>" (to the end
// of the text when no closing tag follows); the empty text when the opening
// tag is absent.
std::string TextBetweenTags(std::string_view text, std::string_view tag, bool ignoreCase);
// The text without its markup tags: each ">" removes itself and the text
// from the last "<" before it.
std::string StripMarkupTags(std::string_view text);

}  // namespace framework
