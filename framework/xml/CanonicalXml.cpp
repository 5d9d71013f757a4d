#include "framework/xml/CanonicalXml.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "framework/xml/XmlText.h"
#include "rtl/Cp1252.h"

namespace framework {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The namespaces of a name, as the readers tell them apart: none, one of
// ours, or any other.
enum class Space : unsigned char { kNone, kNFe, kCTe, kSignature, kForeign };
// Our namespaces, by Space.
constexpr std::array<std::pair<std::string_view, Space>, 3> kOwnNamespaces = {{
    {"http://www.portalfiscal.inf.br/nfe", Space::kNFe},
    {"http://www.portalfiscal.inf.br/cte", Space::kCTe},
    {"http://www.w3.org/2000/09/xmldsig#", Space::kSignature},
}};
// What an element or attribute of any other namespace is written with in
// front of its local name: no name the readers seek begins so.
constexpr std::string_view kForeignPrefix = "_:";
// Between a name's namespace and its local name in the parser's events (a
// character no XML text may hold).
constexpr char kNamespaceSeparator = '\x01';

// A name of the parser's events: its namespace and its local name.
struct QualifiedName {
    Space space;
    const char* local;
};
QualifiedName Split(const char* name) {
    const char* separator = std::strchr(name, kNamespaceSeparator);
    if (!separator) return {Space::kNone, name};
    const std::string_view uri(name, static_cast<std::size_t>(separator - name));
    for (const auto& [own, space] : kOwnNamespaces)
        if (uri == own) return {space, separator + 1};
    return {Space::kForeign, separator + 1};
}

// Where an element stands: the namespace of the document it belongs to
// (kNone until an element of the NF-e's or the CT-e's is met), and whether
// it is inside a signature.
struct Scope {
    Space document = Space::kNone;
    bool signature = false;
};

// The scope an element of `space` named `local` gives its children, when it
// is the document's inside `parent`; nothing when it is not. Inside an NF-e
// only the NF-e's namespace is the document's, inside a CT-e only the
// CT-e's; the signature's namespace is the document's for a Signature and
// what it holds, and inside a signature nothing else is.
std::optional<Scope> ScopeInside(const Scope& parent, Space space, std::string_view local) {
    if (parent.signature) return space == Space::kSignature ? std::optional<Scope>(parent) : std::nullopt;
    switch (space) {
        case Space::kNone: return parent.document == Space::kNone ? std::optional<Scope>(parent) : std::nullopt;
        case Space::kNFe:
        case Space::kCTe:
            if (parent.document != Space::kNone && parent.document != space) return std::nullopt;
            return Scope{space, false};
        case Space::kSignature:
            if (local != "Signature") return std::nullopt;
            return Scope{parent.document, true};
        case Space::kForeign: break;
    }
    return std::nullopt;
}

// The named accented letters that older programs write without declaring
// them, given to the parser as the document type's external subset (its
// own, when it declares one, is never read).
constexpr std::array<std::pair<std::string_view, int>, 26> kNamedLetters = {{
    {"aacute", 0xE1}, {"Aacute", 0xC1}, {"acirc", 0xE2},  {"Acirc", 0xC2},  {"atilde", 0xE3}, {"Atilde", 0xC3},
    {"agrave", 0xE0}, {"Agrave", 0xC0}, {"eacute", 0xE9}, {"Eacute", 0xC9}, {"ecirc", 0xEA},  {"Ecirc", 0xCA},
    {"iacute", 0xED}, {"Iacute", 0xCD}, {"oacute", 0xF3}, {"Oacute", 0xD3}, {"otilde", 0xF5}, {"Otilde", 0xD5},
    {"ocirc", 0xF4},  {"Ocirc", 0xD4},  {"uacute", 0xFA}, {"Uacute", 0xDA}, {"uuml", 0xFC},   {"Uuml", 0xDC},
    {"ccedil", 0xE7}, {"Ccedil", 0xC7},
}};

const std::string& NamedLettersDtd() {
    static const std::string dtd = [] {
        std::string text;
        for (const auto& [name, code] : kNamedLetters)
            text.append("<!ENTITY ").append(name).append(" \"&#").append(std::to_string(code)).append(";\">");
        return text;
    }();
    return dtd;
}

// What is wrong, by the parser's error code; the codes not listed say the
// markup is malformed.
struct ErrorText {
    XML_Error code;
    std::string_view text;
};
constexpr ErrorText kErrorTexts[] = {
    {XML_ERROR_NO_MEMORY, "memória insuficiente"},
    {XML_ERROR_SYNTAX, "erro de sintaxe"},
    {XML_ERROR_NO_ELEMENTS, "o arquivo termina antes do fim do documento"},
    {XML_ERROR_INVALID_TOKEN, "caractere ou marcação inválida"},
    {XML_ERROR_UNCLOSED_TOKEN, "marcação não terminada"},
    {XML_ERROR_PARTIAL_CHAR, "caractere incompleto"},
    {XML_ERROR_TAG_MISMATCH, "a tag de fechamento não corresponde à tag aberta"},
    {XML_ERROR_DUPLICATE_ATTRIBUTE, "atributo repetido"},
    {XML_ERROR_JUNK_AFTER_DOC_ELEMENT, "conteúdo após o fim do documento"},
    {XML_ERROR_UNDEFINED_ENTITY, "entidade não declarada"},
    {XML_ERROR_RECURSIVE_ENTITY_REF, "referência recursiva a entidade"},
    {XML_ERROR_BAD_CHAR_REF, "referência a caractere inválido"},
    {XML_ERROR_BINARY_ENTITY_REF, "referência a entidade binária"},
    {XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF, "referência a entidade externa em atributo"},
    {XML_ERROR_MISPLACED_XML_PI, "declaração XML fora do início do documento"},
    {XML_ERROR_UNKNOWN_ENCODING, "codificação desconhecida"},
    {XML_ERROR_INCORRECT_ENCODING, "a codificação declarada não corresponde ao arquivo"},
    {XML_ERROR_UNCLOSED_CDATA_SECTION, "seção CDATA não terminada"},
    {XML_ERROR_UNBOUND_PREFIX, "prefixo de namespace não declarado"},
    {XML_ERROR_UNDECLARING_PREFIX, "prefixo de namespace anulado"},
    {XML_ERROR_XML_DECL, "declaração XML malformada"},
    {XML_ERROR_RESERVED_PREFIX_XML, "uso indevido do prefixo xml"},
    {XML_ERROR_RESERVED_PREFIX_XMLNS, "uso indevido do prefixo xmlns"},
    {XML_ERROR_RESERVED_NAMESPACE_URI, "uso indevido de namespace reservado"},
    {XML_ERROR_AMPLIFICATION_LIMIT_BREACH, "expansão de entidades grande demais"},
};

// What a file of blanks alone, or of nothing, is told by.
constexpr std::string_view kEmptyText = "o arquivo está vazio";

std::string_view ErrorTextOf(XML_Error code) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) return e.text;
    return "marcação malformada";
}

// How each byte of the parser's UTF-8 is written into the text: as it
// stands, as an escape, or as the first byte of a character to convert.
enum class Byte : unsigned char { kPlain, kEscape, kMultiByte };
constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> table{};
    for (int b = 0x80; b < 0x100; ++b) table[b] = Byte::kMultiByte;
    for (const char c : {'&', '<', '>', '"'}) table[static_cast<unsigned char>(c)] = Byte::kEscape;
    return table;
}();

void AppendEscape(std::string& out, char c) {
    switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        default: out.append("&quot;"); break;
    }
}

// The parser's UTF-8 (well formed: the parser checks it) as escaped
// Windows-1252 (a character the code page lacks as "?").
void AppendText(std::string& out, const char* s, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = i;
        while (run < size && kBytes[static_cast<unsigned char>(s[run])] == Byte::kPlain) ++run;
        out.append(s + i, run - i);
        if (run == size) return;
        const unsigned char b = static_cast<unsigned char>(s[run]);
        if (kBytes[b] == Byte::kEscape) {
            AppendEscape(out, static_cast<char>(b));
            i = run + 1;
            continue;
        }
        std::size_t at = run;
        char32_t codePoint = U'?';
        if (!rtl::NextUtf8CodePoint(std::string_view(s, size), at, codePoint)) at = run + 1;
        out += rtl::UnicodeToCp1252(codePoint);
        i = at;
    }
}

bool IsBlank(char c) { return IsXmlBlank(c); }

// Where the next document of the input begins once `from` is past its
// predecessor: after the blanks (and, at the input's start, a UTF-8
// byte-order mark).
std::size_t SkipBlanks(std::string_view input, std::size_t from) {
    if (from == 0 && input.starts_with("\xEF\xBB\xBF")) from = 3;
    while (from < input.size() && IsBlank(input[from])) ++from;
    return from;
}

// The Windows-1252 table the parser reads single bytes with.
int Cp1252Encoding(void*, const XML_Char* name, XML_Encoding* info) {
    if (std::strcmp(name, "windows-1252") != 0) return XML_STATUS_ERROR;
    for (int b = 0; b < 0x100; ++b) info->map[b] = b < 0x80 ? b : static_cast<int>(rtl::Cp1252ToUnicode(static_cast<unsigned char>(b)));
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// The document type's external subset (the file's own, when it names one,
// or none) is the named accented letters; any other external entity reads
// as empty. Nothing is ever read from a file or the network.
int ExternalEntity(XML_Parser parser, const XML_Char* context, const XML_Char*, const XML_Char*, const XML_Char*) {
    XML_Parser external = XML_ExternalEntityParserCreate(parser, context, nullptr);
    if (!external) return XML_STATUS_ERROR;
    const std::string_view text = context == nullptr ? std::string_view(NamedLettersDtd()) : std::string_view();
    const XML_Status status = XML_Parse(external, text.data(), static_cast<int>(text.size()), XML_TRUE);
    XML_ParserFree(external);
    return status;
}

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// The bytes the parser is given first: it copies what it is given into a
// buffer of its own, which then holds a chunk and the token a chunk cuts,
// not a copy of the file. Each chunk is twice the last: the parser reads a
// token cut by a chunk's end again from its start with the next chunk, so
// that a start tag of a million attributes, read again a chunk of equal
// size after another, would take time growing with its square (5.5 s for
// 12 MB); with chunks that double, each is read again a few times at most.
constexpr std::size_t kFirstChunk = 64 * 1024;
// The parser takes a chunk's size as an int.
constexpr std::size_t kLargestChunk = std::size_t{1} << 28;

// Writes the canonical text of one input, document by document.
class Writer {
public:
    Writer(std::string_view input, TCanonicalXml& result, std::span<const std::string_view> watched)
        : input_(input), out_(result.text), marks_(result.marks), watched_(watched) {}

    // The whole input; each document read as UTF-8 when `utf8`, else as
    // Windows-1252 unless it declares UTF-8 itself and is well formed
    // UTF-8 to the next declaration. False when a document read as UTF-8
    // failed and the input is not well-formed UTF-8 (the text is then
    // incomplete); raises EDamagedXml when the input is not well formed.
    bool Run(bool utf8) {
        out_.clear();
        marks_.clear();
        std::size_t at = SkipBlanks(input_, 0);
        if (at == input_.size()) Fail(at, 1, 1, kEmptyText);
        while (at < input_.size()) {
            const std::size_t next = Document(at, utf8 || DeclaresUtf8(at), utf8);
            if (next == kFailedAsUtf8) return false;
            at = next == npos ? input_.size() : SkipBlanks(input_, next);
        }
        return true;
    }

private:
    static constexpr std::size_t kFailedAsUtf8 = npos - 1;

    // Whether the document at `at` declares UTF-8 and is well formed UTF-8
    // up to the next XML declaration.
    bool DeclaresUtf8(std::size_t at) const {
        const std::string_view rest = input_.substr(at);
        if (!rest.starts_with("<?xml")) return false;
        const std::size_t next = rest.find("<?xml", 5);
        const std::string_view stretch = rest.substr(0, next);
        return IsUtf8Declared(stretch) && rtl::IsWellFormedUtf8(stretch);
    }

    // Parses the document beginning at `from`: where the next one begins,
    // npos when the input ends with this one; kFailedAsUtf8 when it fails
    // read as UTF-8 as part of the whole input (`wholeUtf8`) and the input
    // is not well-formed UTF-8.
    std::size_t Document(std::size_t from, bool utf8, bool wholeUtf8) {
        ParserPtr owner(XML_ParserCreateNS(utf8 ? "UTF-8" : "windows-1252", kNamespaceSeparator));
        XML_Parser parser = owner.get();
        parser_ = parser;
        base_ = from;
        depth_ = 0;
        rootEnded_ = false;
        stack_.clear();
        BeginText();
        const std::size_t textStartBefore = out_.size(), marksBefore = marks_.size();
        XML_SetUserData(parser, this);
        XML_SetUnknownEncodingHandler(parser, Cp1252Encoding, nullptr);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
        XML_UseForeignDTD(parser, XML_TRUE);
        XML_SetExternalEntityRefHandler(parser, ExternalEntity);
        XML_SetElementHandler(parser, OnStart, OnEnd);
        XML_SetCharacterDataHandler(parser, OnText);
        XML_SetStartCdataSectionHandler(parser, OnCdata);
        XML_SetSkippedEntityHandler(parser, OnSkippedEntity);
        error_ = XML_ERROR_NONE;
        for (std::size_t at = from, chunk = kFirstChunk;; chunk = std::min(2 * chunk, kLargestChunk)) {
            const std::size_t size = std::min(chunk, input_.size() - at);
            const bool last = at + size == input_.size();
            if (XML_Parse(parser, input_.data() + at, static_cast<int>(size), last ? XML_TRUE : XML_FALSE) ==
                XML_STATUS_ERROR)
                break;
            if (last) return npos;
            at += size;
            if (chunk == kFirstChunk) GuessRoom(at - from);
        }
        const XML_Error code = error_ != XML_ERROR_NONE ? error_ : XML_GetErrorCode(parser);
        const std::size_t where = from + static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(parser)));
        // Past the end of a document: the next begins where this one's
        // parser met what no document may hold after its end.
        if (rootEnded_ && where > from) {
            out_.resize(textStart_);
            return where;
        }
        if (wholeUtf8 && code != XML_ERROR_NO_MEMORY && !rtl::IsWellFormedUtf8(input_)) {
            out_.resize(textStartBefore);
            marks_.resize(marksBefore);
            return kFailedAsUtf8;
        }
        Fail(from, XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser) + 1, ErrorTextOf(code));
    }

    // Room for the whole text, as the first stretch of a large input shows
    // it (a sixty-fourth to spare), so that the text is not made in room
    // that doubles again and again and is then copied to give it back.
    void GuessRoom(std::size_t read) {
        const double ratio = static_cast<double>(out_.size()) / static_cast<double>(read);
        const std::size_t total = static_cast<std::size_t>(ratio * static_cast<double>(input_.size()));
        out_.reserve(total + total / 64 + 4096);
    }

    [[noreturn]] void Fail(std::size_t from, XML_Size line, XML_Size column, std::string_view what) const {
        // The parser counts from the document's start; the message, from the
        // file's.
        const std::string_view before = input_.substr(0, from);
        const std::size_t lineStart = before.rfind('\n');
        const long linesBefore = static_cast<long>(std::count(before.begin(), before.end(), '\n'));
        if (line == 1) column += from - (lineStart == npos ? 0 : lineStart + 1);
        throw EDamagedXml(linesBefore + static_cast<long>(line), static_cast<long>(column), what);
    }

    struct Open;

    // An element's name as written in the text (see CanonicalXml.h): its
    // local name, after kForeignPrefix when it is no element of the
    // document's. The scope its own children get, when it is the document's.
    std::optional<Scope> AppendElementName(const char* name, const Open* parent) {
        const QualifiedName q = Split(name);
        std::optional<Scope> scope;
        if (!parent) scope = ScopeInside(Scope{}, q.space, q.local);
        else if (!parent->foreign) scope = ScopeInside(parent->scope, q.space, q.local);
        if (!scope) out_.append(kForeignPrefix);
        out_.append(q.local);
        return scope;
    }

    // An attribute's name: only one without a prefix (of no namespace) is
    // the document's own; any other is written as a foreign one, so that
    // q:Id never reads as Id.
    void AppendAttributeName(const char* name) {
        const QualifiedName q = Split(name);
        if (q.space != Space::kNone) out_.append(kForeignPrefix);
        out_.append(q.local);
    }

    // A stretch of text that is blanks alone (no CDATA section in it) is
    // dropped once the tag after it comes, unless it is a field's, after its
    // text. Any other makes the element open a field.
    void EndText() {
        const bool field = !stack_.empty() && stack_.back().hasText;
        if (!textBlank_) {
            if (!stack_.empty()) stack_.back().hasText = true;
        } else if (!textCdata_ && !field) {
            out_.resize(textStart_);
        }
    }
    void BeginText() {
        textStart_ = out_.size();
        textBlank_ = true;
        textCdata_ = false;
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& w = *static_cast<Writer*>(data);
        w.EndText();
        Open* parent = w.stack_.empty() ? nullptr : &w.stack_.back();
        if (parent) parent->hasChild = true;
        std::string& out = w.out_;
        out += '<';
        const std::size_t nameAt = out.size();
        const std::optional<Scope> scope = w.AppendElementName(name, parent);
        Open& open = w.stack_.emplace_back();
        open.name = nameAt;
        open.foreign = !scope;
        if (scope) open.scope = *scope;
        open.attributes = out.size();
        for (const XML_Char** a = attributes; *a; a += 2) {
            out += ' ';
            w.AppendAttributeName(a[0]);
            out.append("=\"");
            AppendText(out, a[1], std::strlen(a[1]));
            out += '"';
        }
        open.attributesEnd = out.size();
        out += '>';
        ++w.depth_;
        w.BeginText();
    }

    static void OnEnd(void* data, const XML_Char*) {
        auto& w = *static_cast<Writer*>(data);
        w.EndText();
        const Open open = w.stack_.back();
        w.stack_.pop_back();
        std::string& out = w.out_;
        // A field holding elements: they are no elements of the
        // document's, and its value is its own text.
        if (open.hasText && open.hasChild) w.KeepOwnText(open);
        // A field's attributes never hide its value from a search for
        // <name>.
        if ((open.hasText || !open.hasChild) && open.attributesEnd > open.attributes && out.size() > open.attributesEnd + 1)
            out.erase(open.attributes, open.attributesEnd - open.attributes);
        const std::size_t nameSize = open.attributes - open.name;
        out.reserve(out.size() + nameSize + 3);  // the name is copied from the text itself
        out.append("</");
        out.append(out.data() + open.name, nameSize);
        out += '>';
        const std::string_view written(out.data() + out.size() - nameSize - 1, nameSize);
        if (std::find(w.watched_.begin(), w.watched_.end(), written) != w.watched_.end())
            w.marks_.push_back({out.size(), w.base_ + static_cast<std::size_t>(XML_GetCurrentByteIndex(w.parser_)) +
                                                 static_cast<std::size_t>(XML_GetCurrentByteCount(w.parser_))});
        if (--w.depth_ == 0) w.rootEnded_ = true;
        w.BeginText();
    }

    static void OnText(void* data, const XML_Char* s, int size) {
        auto& w = *static_cast<Writer*>(data);
        if (w.textBlank_)
            w.textBlank_ = std::all_of(s, s + size, [](char c) { return IsXmlBlank(c); });
        if (size == 1 && *s == '\n') {
            w.out_.append(w.LineEndAsWritten());
            return;
        }
        AppendText(w.out_, s, static_cast<std::size_t>(size));
    }

    // The parser reports each line end of a value as LF, alone: the value
    // keeps it as the file writes it (CR LF, CR or LF), since the readers
    // tell a CR LF inside an item's texts from a lone LF.
    std::string_view LineEndAsWritten() const {
        const XML_Index index = XML_GetCurrentByteIndex(parser_);
        const std::size_t at = base_ + static_cast<std::size_t>(index);
        if (index < 0 || at >= input_.size() || input_[at] != '\r') return "\n";
        return at + 1 < input_.size() && input_[at + 1] == '\n' ? "\r\n" : "\r";
    }

    static void OnCdata(void* data) { static_cast<Writer*>(data)->textCdata_ = true; }

    // An entity the document refers to and declares nowhere the parser read
    // (the parser skips it, since a document type's external subset might
    // declare it): the file is refused as without a document type.
    static void OnSkippedEntity(void* data, const XML_Char*, int) {
        auto& w = *static_cast<Writer*>(data);
        w.error_ = XML_ERROR_UNDEFINED_ENTITY;
        XML_StopParser(w.parser_, XML_FALSE);
    }

    // An element open in the text: where its name, its attributes and its
    // start tag's ">" stand.
    struct Open {
        std::size_t name = 0, attributes = 0, attributesEnd = 0;
        bool hasChild = false;
        bool hasText = false;  // text other than blanks: it is a field
        bool foreign = false;  // no element of the document's (see ScopeInside), or inside such an element
        Scope scope;           // what its children are in, when it is the document's
    };

    // The content of a field that holds elements as its own text alone:
    // every element inside it goes, with all it holds (and the marks of the
    // end tags it held), so that a value never holds markup and no search
    // meets an element inside a value. (Every "<" of the text opens a tag:
    // text escapes its own.)
    void KeepOwnText(const Open& open) {
        const std::size_t begin = open.attributesEnd + 1;
        std::size_t kept = begin;
        int depth = 0;
        for (std::size_t at = begin; at < out_.size();) {
            if (out_[at] == '<') {
                depth += out_[at + 1] == '/' ? -1 : 1;
                at = out_.find('>', at) + 1;
            } else {
                if (depth == 0) out_[kept++] = out_[at];
                ++at;
            }
        }
        out_.resize(kept);
        while (!marks_.empty() && marks_.back().textEnd > begin) marks_.pop_back();
    }

    std::string_view input_;
    std::string& out_;
    std::vector<TCanonicalXml::Mark>& marks_;
    std::span<const std::string_view> watched_;
    XML_Parser parser_ = nullptr;
    std::size_t base_ = 0;  // where the document being read begins in the input
    std::vector<Open> stack_;
    int depth_ = 0;
    bool rootEnded_ = false;
    XML_Error error_ = XML_ERROR_NONE;  // ours, when a handler stopped the parser
    std::size_t textStart_ = 0;
    bool textBlank_ = true, textCdata_ = false;
};

// The text of `input`, read as Writer::Run reads it: as UTF-8 when `utf8`
// and it proves so, else as Windows-1252 (documents declaring UTF-8 apart).
bool Write(std::string_view input, TCanonicalXml& result, std::span<const std::string_view> watched, bool utf8) {
    Writer writer(input, result, watched);
    result.utf8 = utf8 && writer.Run(true);
    if (!result.utf8) writer.Run(false);
    // Room left over is given back when it is more than a sixteenth of the
    // text.
    if (result.text.capacity() - result.text.size() > result.text.size() / 16) result.text.shrink_to_fit();
    return result.utf8;
}

std::string LongText(long n) { return std::to_string(n); }

}  // namespace

EDamagedXml::EDamagedXml(long line, long column, std::string_view what)
    : rtl::Exception("XML danificado na linha " + LongText(line) + ", coluna " + LongText(column) + ": " +
                     std::string(what) + "."),
      line_(line),
      column_(column) {}

bool HasUtf16Bom(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

std::string Utf16BytesToUtf8(std::string_view bytes) {
    if (!HasUtf16Bom(bytes)) return std::string(bytes);
    const bool little = bytes[0] == '\xFF';
    std::string out = "\xEF\xBB\xBF";
    out.reserve(bytes.size() + bytes.size() / 2);
    long line = 1;
    const auto unit = [&](std::size_t at) {
        const auto lo = static_cast<unsigned char>(bytes[at + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[at + (little ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            throw EDamagedXml(line, 1, "caractere UTF-16 inválido");
        }
        if (c == U'\n') ++line;
        rtl::AppendUtf8(out, c);
    }
    if (at != bytes.size()) throw EDamagedXml(line, 1, "caractere UTF-16 incompleto no fim do arquivo");
    return out;
}

TCanonicalXml CanonicalXmlOfBytes(std::string_view bytes, std::span<const std::string_view> watchedEnds) {
    TCanonicalXml result;
    if (HasUtf16Bom(bytes)) {
        result.utf8Input = Utf16BytesToUtf8(bytes);
        Write(result.utf8Input, result, watchedEnds, true);
        return result;
    }
    Write(bytes, result, watchedEnds, XmlBytesFormOf(bytes).tryUtf8);
    return result;
}

std::string CanonicalXmlOfText(std::string_view text) {
    TCanonicalXml result;
    if (HasUtf16Bom(text)) {
        result.utf8Input = Utf16BytesToUtf8(text);
        Write(result.utf8Input, result, {}, true);
    } else {
        Write(text, result, {}, IsUtf8Declared(text) && rtl::IsWellFormedUtf8(text));
    }
    return std::move(result.text);
}

std::string UnescapeCanonical(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    std::size_t from = 0;
    for (std::size_t amp = value.find('&'); amp != npos; amp = value.find('&', from)) {
        out.append(value, from, amp - from);
        const std::string_view rest = value.substr(amp);
        char c = '&';
        std::size_t size = 1;
        for (const auto& [escape, character] : {std::pair<std::string_view, char>{"&amp;", '&'},
                                                {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}})
            if (rest.starts_with(escape)) {
                c = character;
                size = escape.size();
                break;
            }
        out += c;
        from = amp + size;
    }
    out.append(value, from);
    return out;
}

}  // namespace framework
