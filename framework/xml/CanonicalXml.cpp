#include "framework/xml/CanonicalXml.h"
#include "framework/xml/ReaderParser.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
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

// What is wrong, by the parser's error code: each code its own text (those
// a file cannot cause among them, for completeness).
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
    {XML_ERROR_PARAM_ENTITY_REF, "referência a entidade de parâmetro fora do lugar permitido"},
    {XML_ERROR_UNDEFINED_ENTITY, "entidade não declarada"},
    {XML_ERROR_RECURSIVE_ENTITY_REF, "referência recursiva a entidade"},
    {XML_ERROR_ASYNC_ENTITY, "entidade cujo texto abre ou fecha marcação fora dela"},
    {XML_ERROR_BAD_CHAR_REF, "referência a caractere inválido"},
    {XML_ERROR_BINARY_ENTITY_REF, "referência a entidade binária"},
    {XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF, "referência a entidade externa em atributo"},
    {XML_ERROR_MISPLACED_XML_PI, "declaração XML fora do início do documento"},
    {XML_ERROR_UNKNOWN_ENCODING, "codificação desconhecida"},
    {XML_ERROR_INCORRECT_ENCODING, "a codificação declarada não corresponde ao arquivo"},
    {XML_ERROR_UNCLOSED_CDATA_SECTION, "seção CDATA não terminada"},
    {XML_ERROR_EXTERNAL_ENTITY_HANDLING, "falha ao tratar uma entidade externa"},
    {XML_ERROR_NOT_STANDALONE, "o documento se declara autônomo mas depende de declarações externas"},
    {XML_ERROR_UNEXPECTED_STATE, "estado inesperado do leitor de XML"},
    {XML_ERROR_ENTITY_DECLARED_IN_PE,
     "entidade não declarada no próprio documento, que se declara autônomo (standalone=\"yes\")"},
    {XML_ERROR_FEATURE_REQUIRES_XML_DTD, "recurso que exige suporte a DTD"},
    {XML_ERROR_CANT_CHANGE_FEATURE_ONCE_PARSING, "configuração do leitor alterada durante a leitura"},
    {XML_ERROR_UNBOUND_PREFIX, "prefixo de namespace não declarado"},
    {XML_ERROR_UNDECLARING_PREFIX, "prefixo de namespace anulado"},
    {XML_ERROR_INCOMPLETE_PE, "entidade de parâmetro com marcação incompleta"},
    {XML_ERROR_XML_DECL, "declaração XML malformada"},
    {XML_ERROR_TEXT_DECL, "declaração de texto malformada numa entidade externa"},
    {XML_ERROR_PUBLICID, "identificador público com caractere inválido"},
    {XML_ERROR_SUSPENDED, "leitura suspensa"},
    {XML_ERROR_NOT_SUSPENDED, "leitura retomada sem ter sido suspensa"},
    {XML_ERROR_ABORTED, "leitura interrompida"},
    {XML_ERROR_FINISHED, "leitura já terminada"},
    {XML_ERROR_SUSPEND_PE, "leitura suspensa dentro de uma entidade de parâmetro"},
    {XML_ERROR_RESERVED_PREFIX_XML, "uso indevido do prefixo xml"},
    {XML_ERROR_RESERVED_PREFIX_XMLNS, "uso indevido do prefixo xmlns"},
    {XML_ERROR_RESERVED_NAMESPACE_URI, "uso indevido de namespace reservado"},
    {XML_ERROR_INVALID_ARGUMENT, "argumento inválido para o leitor de XML"},
    {XML_ERROR_NO_BUFFER, "o leitor de XML ficou sem área de leitura"},
    {XML_ERROR_AMPLIFICATION_LIMIT_BREACH, "expansão de entidades grande demais"},
};

// Each code of the parser's, up to the last this table was written for, has
// a text of its own, and has it once.
static_assert([] {
    for (int code = XML_ERROR_NO_MEMORY; code <= XML_ERROR_AMPLIFICATION_LIMIT_BREACH; ++code) {
        int rows = 0;
        for (const ErrorText& e : kErrorTexts) rows += e.code == code ? 1 : 0;
        if (rows != 1) return false;
    }
    for (std::size_t i = 0; i < std::size(kErrorTexts); ++i)
        for (std::size_t j = i + 1; j < std::size(kErrorTexts); ++j)
            if (kErrorTexts[i].text == kErrorTexts[j].text) return false;
    return std::size(kErrorTexts) == XML_ERROR_AMPLIFICATION_LIMIT_BREACH;
}());

// What a file of blanks alone, or of nothing, is told by.
constexpr std::string_view kEmptyText = "o arquivo está vazio";

// The text of a code a later version of the parser may add.
std::string ErrorTextOf(XML_Error code) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) return std::string(e.text);
    return "erro do leitor de XML número " + std::to_string(static_cast<int>(code));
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

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Where the next document of the input begins once `from` is past its
// predecessor: after the blanks.
std::size_t SkipBlanks(std::string_view input, std::size_t from) {
    while (from < input.size() && IsBlank(input[from])) ++from;
    return from;
}

// Where the markup of the document at `at` begins: after its UTF-8
// byte-order mark and the blanks after it, when it has one (each document
// of files joined one after another may have its own).
std::size_t SkipByteOrderMark(std::string_view input, std::size_t at) {
    return input.substr(at).starts_with(kUtf8Bom) ? SkipBlanks(input, at + kUtf8Bom.size()) : at;
}

// The number of lines `text` ends, as the parser counts them: each CR LF,
// CR or LF one; and where its last line begins.
struct LineCount {
    long lines = 0;
    std::size_t lastLineStart = 0;
};
LineCount CountLines(std::string_view text) {
    LineCount count;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') continue;
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        ++count.lines;
        count.lastLineStart = at + 1;
    }
    return count;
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

// The bytes the parser is given first: it copies what it is given into a
// buffer of its own, which then holds a chunk and the token a chunk cuts,
// not a copy of the file. Each chunk is twice the last
// (ParseInDoublingChunks).
constexpr std::size_t kFirstChunk = 64 * 1024;
// The most room guessed for the text of each byte of input left (GuessRoom).
// A cap on a guess, not a bound: a byte of input may give more text than
// this (a raw '"' is written "&quot;", six bytes, a raw '&' five, and an
// entity reference any amount), and a text that grows past the room
// guessed goes on in room that doubles. The cap keeps a head that expands
// an entity from reserving room the rest of the input need not fill.
constexpr std::size_t kMostRoomPerByte = 4;

// Writes the canonical text of one input, document by document.
class Writer {
public:
    Writer(std::string_view input, TCanonicalXml& result, std::span<const std::string_view> watched)
        : input_(input), out_(result.text), marks_(result.marks), watched_(watched) {
        NamedLettersDtd();  // made here, where it may throw, not in the parser's handler
    }

    // The whole input; each document read as UTF-8 when `utf8`, else as
    // it would be read alone (ReadsAsUtf8). False when a document read as
    // UTF-8 failed and the input is not well-formed UTF-8 (the text is then
    // incomplete); raises EDamagedXml when the input is not well formed.
    bool Run(bool utf8) {
        out_.clear();
        marks_.clear();
        std::size_t at = SkipBlanks(input_, 0);
        if (SkipByteOrderMark(input_, at) == input_.size()) throw EmptyXmlDamage(input_);
        while (at < input_.size()) {
            const std::size_t next = Document(SkipByteOrderMark(input_, at), utf8 || ReadsAsUtf8(at), utf8);
            if (next == kFailedAsUtf8) return false;
            at = next == npos ? input_.size() : SkipBlanks(input_, next);
        }
        return true;
    }

private:
    static constexpr std::size_t kFailedAsUtf8 = npos - 1;

    // Whether the document at `at` (its byte-order mark included) reads as
    // UTF-8, as the file would if it were the file's only document: by its
    // mark, by its declaration (in any spelling) or its lack of one, when it
    // is well formed UTF-8 up to the next XML declaration.
    bool ReadsAsUtf8(std::size_t at) {
        if (!XmlBytesFormOf(input_.substr(at)).tryUtf8) return false;
        const std::size_t end = nextDeclaration_.From(SkipByteOrderMark(input_, at) + 1, [this](std::size_t from) {
            return input_.find("<?xml", from);
        });
        return nextBadUtf8_.From(at, [this](std::size_t from) { return FirstBadUtf8(from); }) >= end;
    }

    // Where the first byte at or after `from` stands that is no part of a
    // well formed UTF-8 character; npos when there is none.
    std::size_t FirstBadUtf8(std::size_t from) const {
        for (char32_t c; from < input_.size();)
            if (static_cast<unsigned char>(input_[from]) < 0x80)
                ++from;
            else if (!rtl::NextUtf8CodePoint(input_, from, c))
                return from;
        return npos;
    }

    // The answer of a search of the input (the first position at or after
    // a place that holds something), kept while it answers the next
    // question too: the documents ask in the input's order, so that no
    // stretch of the input is searched twice.
    class RememberedSearch {
    public:
        template <class Search>
        std::size_t From(std::size_t from, Search search) {
            if (from < from_ || found_ < from) {
                from_ = from;
                found_ = search(from);
            }
            return found_;
        }

    private:
        std::size_t from_ = npos, found_ = npos;
    };

    // Parses the document beginning at `from`: where the next one begins,
    // npos when the input ends with this one; kFailedAsUtf8 when it fails
    // read as UTF-8 as part of the whole input (`wholeUtf8`) and the input
    // is not well-formed UTF-8.
    std::size_t Document(std::size_t from, bool utf8, bool wholeUtf8) {
        ParserPtr owner = NewReaderParser(utf8 ? "UTF-8" : "windows-1252");
        XML_Parser parser = owner.get();
        parser_ = parser;
        base_ = from;
        depth_ = 0;
        rootEnded_ = false;
        stack_.clear();
        BeginText();
        const std::size_t textStartBefore = out_.size(), marksBefore = marks_.size();
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, Guarded<OnStart>, Guarded<OnEnd>);
        XML_SetCharacterDataHandler(parser, Guarded<OnText>);
        XML_SetStartCdataSectionHandler(parser, OnCdata);
        XML_SetSkippedEntityHandler(parser, OnSkippedEntity);
        error_ = XML_ERROR_NONE;
        if (ParseInDoublingChunks(parser, input_, from, kFirstChunk, failure_,
                                  [&](std::size_t read) { GuessRoom(from, textStartBefore, read); }))
            return npos;
        const XML_Error code = error_ != XML_ERROR_NONE ? error_ : XML_GetErrorCode(parser);
        if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
        const std::size_t where = from + static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(parser)));
        // Past the end of a document: the next begins where this one's
        // parser met what no document may hold after its end.
        if (rootEnded_ && where > from) {
            out_.resize(textStart_);
            return ByteOrderMarkAround(where);
        }
        if (wholeUtf8 && !rtl::IsWellFormedUtf8(input_)) {
            out_.resize(textStartBefore);
            marks_.resize(marksBefore);
            return kFailedAsUtf8;
        }
        Fail(from, XML_GetCurrentLineNumber(parser), DamageColumn(input_, where, parser, code), ErrorTextOf(code));
    }

    // Where the next document begins when the parser of the last one met
    // what follows it at `where`: at the byte-order mark that `where` falls
    // inside of, when it does (the mark's bytes read as Windows-1252 are
    // characters, and the parser may stop at its second or third).
    std::size_t ByteOrderMarkAround(std::size_t where) const {
        for (std::size_t back = 1; back < kUtf8Bom.size() && back <= where; ++back)
            if (input_.substr(where - back).starts_with(kUtf8Bom)) return where - back;
        return where;
    }

    // Room for the whole text, as the first stretch of the first large
    // document shows it (a sixty-fourth to spare), so that the text is not
    // made in room that doubles again and again and is then copied to give
    // it back: the text written so far, and the rest of the input
    // (from this document's `from`, whose text begins at `textFrom`) at the
    // rate of the `read` bytes of it read so far, at most kMostRoomPerByte
    // bytes of text for each byte left (a head that expands an entity
    // shows a rate the rest of the file need not keep; a text that grows
    // past the guess goes on in room that doubles). Guessed once per input:
    // the documents after the first one that shows a rate are written in
    // that room, or in room that doubles.
    void GuessRoom(std::size_t from, std::size_t textFrom, std::size_t read) {
        if (roomGuessed_) return;
        roomGuessed_ = true;
        const double ratio = std::min(static_cast<double>(out_.size() - textFrom) / static_cast<double>(read),
                                      static_cast<double>(kMostRoomPerByte));
        const std::size_t rest = static_cast<std::size_t>(ratio * static_cast<double>(input_.size() - from));
        const std::size_t total = textFrom + rest;
        out_.reserve(total + total / 64 + 4096);
    }

    [[noreturn]] void Fail(std::size_t from, XML_Size line, XML_Size column, std::string_view what) const {
        throw DamageAt(input_, from, line, column, what);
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

    // A handler as the parser calls it. No exception leaves it through the
    // parser's frames, which are C: the first one stops the parser and is
    // kept for Document to raise once the parser has returned (the handlers
    // the stopped parser may still call do nothing).
    template <auto Handler, class... Args>
    static void Guarded(void* data, Args... args) noexcept {
        RunGuarded(static_cast<Writer*>(data)->failure_, [&] { Handler(data, args...); });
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
    TParseFailure failure_;  // what a handler raised, when it stopped the parser
    bool roomGuessed_ = false;
    RememberedSearch nextDeclaration_, nextBadUtf8_;
    std::size_t textStart_ = 0;
    bool textBlank_ = true, textCdata_ = false;
};

// The text of `input`, read as Writer::Run reads it: as UTF-8 when `utf8`
// and it proves so, else as Windows-1252 (documents declaring UTF-8 apart).
bool Write(std::string_view input, TCanonicalXml& result, std::span<const std::string_view> watched, bool utf8) try {
    Writer writer(input, result, watched);
    result.utf8 = utf8 && writer.Run(true);
    if (!result.utf8) writer.Run(false);
    // Room left over is given back when it is more than a sixteenth of the
    // text.
    if (result.text.capacity() - result.text.size() > result.text.size() / 16) result.text.shrink_to_fit();
    return result.utf8;
} catch (const std::bad_alloc&) {
    throw EXmlNoMemory();
}

std::string LongText(long n) { return std::to_string(n); }

}  // namespace

ParserPtr NewReaderParser(const char* encoding) {
    ParserPtr parser(XML_ParserCreateNS(encoding, kNamespaceSeparator));
    if (!parser) throw EXmlNoMemory();
    ResetReaderParser(parser.get(), nullptr);
    return parser;
}

void ResetReaderParser(XML_Parser parser, const char* encoding) {
    if (encoding) XML_ParserReset(parser, encoding);
    XML_SetUnknownEncodingHandler(parser, Cp1252Encoding, nullptr);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
    XML_UseForeignDTD(parser, XML_TRUE);
    XML_SetExternalEntityRefHandler(parser, ExternalEntity);
}

std::string DamageTextOf(XML_Error code) { return ErrorTextOf(code); }

XML_Size DamageColumn(std::string_view input, std::size_t where, XML_Parser parser, XML_Error code) {
    XML_Size column = XML_GetCurrentColumnNumber(parser) + 1;
    if (code == XML_ERROR_INVALID_TOKEN && column > 1 && where > 0 && where <= input.size() &&
        (input[where - 1] == '&' || input[where - 1] == '<'))
        --column;
    return column;
}

EDamagedXml DamageAt(std::string_view input, std::size_t from, XML_Size line, XML_Size column, std::string_view what) {
    // The parser counts from the document's start; the message, from the
    // file's.
    const LineCount before = CountLines(input.substr(0, from));
    if (line == 1) column += from - before.lastLineStart;
    return EDamagedXml(before.lines + static_cast<long>(line), static_cast<long>(column), what);
}

EDamagedXml EmptyXmlDamage(std::string_view input) { return DamageAt(input, input.size(), 1, 1, kEmptyText); }

EDamagedXml::EDamagedXml(long line, long column, std::string_view what)
    : rtl::Exception("XML danificado na linha " + LongText(line) + ", coluna " + LongText(column) + ": " +
                     std::string(what) + "."),
      line_(line),
      column_(column) {}

EXmlNoMemory::EXmlNoMemory() : rtl::Exception("Memória insuficiente para ler o XML.") {}

bool HasUtf16Bom(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

std::string Utf16BytesToUtf8(std::string_view bytes) {
    if (!HasUtf16Bom(bytes)) return std::string(bytes);
    const bool little = bytes[0] == '\xFF';
    std::string out = "\xEF\xBB\xBF";
    out.reserve(bytes.size() + bytes.size() / 2);
    // The line the conversion stopped on, as the parser would count it.
    const auto line = [&out] { return CountLines(out).lines + 1; };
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
            throw EDamagedXml(line(), 1, "caractere UTF-16 inválido");
        }
        rtl::AppendUtf8(out, c);
    }
    if (at != bytes.size()) throw EDamagedXml(line(), 1, "caractere UTF-16 incompleto no fim do arquivo");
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
