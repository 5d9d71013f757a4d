#pragma once
// What a conforming, namespace-aware XML parser (libxml2, independent of the
// readers) reads from a file, held against what a document collection read
// from the same bytes: the number of documents and, for each, the values of
// a table of fields (number, series, key, issuer, totals, item count,
// protocol). The parser expands the entities the internal subset declares,
// gives an element the attributes the internal subset defaults for it,
// reads UTF-16 by its byte-order mark and loads nothing from outside: no
// external entity, no DTD, no network. An element an entity's text holds is
// in the namespace its prefix has where the entity is referred to
// (NamespaceOf). Only the document's own elements
// count (see Enter: inside an NF-e its namespace, inside a CT-e its own,
// the signature's inside a Signature, none outside both); any other
// element, and all it holds, is not seen, and neither is an element inside
// a field. Only an attribute without a prefix counts.
// Used by the fuzz targets only; the document libraries never depend on
// libxml2.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "fuzz/FuzzSupport.h"
#include "fuzz/XmlMarkup.h"
#include "rtl/Cp1252.h"
#include "rtl/Exceptions.h"

namespace vxfuzz {

// How a field is compared.
enum class FieldKind {
    kText,     // the element's text, trimmed (an attribute's value when `attribute` is set)
    kInteger,  // the text as a whole number
    kAmount,   // the text as a decimal number, to four places
    kCount,    // how many child elements named `counted` the element holds
};

// One field: where the parser finds it, from the document element or from
// the document's protocol, and what the collection read for it.
template <class Model>
struct FieldRow {
    const char* name;
    FieldKind kind;
    bool inProtocol;
    // Element names, each the first child of that name; "CNPJ|CPF": the
    // first of the two whose text is not blank.
    std::vector<const char*> path;
    const char* attribute;  // kText: the attribute of the last element; kCount: the children counted
    std::function<std::string(const Model&)> read;  // what the collection read, as text
};

// The elements of one kind of document.
struct DocumentNames {
    const char* document;     // "NFe"
    const char* info;         // "infNFe", whose Id holds the document's key
    const char* protocol;     // "protNFe"
    const char* protocolKey;  // "chNFe", in the protocol's infProt: the key of the document it belongs to
};

// Our namespaces: the NF-e's, the CT-e's, the XML signature's.
inline constexpr std::string_view kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";
inline constexpr std::string_view kCTeNamespace = "http://www.portalfiscal.inf.br/cte";
inline constexpr std::string_view kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

inline std::string_view View(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// An element's text: its text and CDATA children, one after the other.
inline std::string TextOf(const xmlNode* node) {
    std::string text;
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) text += View(child->content);
    return text;
}

inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// A field: an element holding text other than blanks. Its value is that
// text; no element inside it is the document's.
inline bool IsField(const xmlNode* node) { return !Trimmed(TextOf(node)).empty(); }

// The namespace of an element. libxml2 (2.9) parses an entity's text once,
// apart from the tree, where it finds no declaration of the namespaces in
// scope: such an element has no namespace, or one of no name or an empty
// one (StartElementKeepingPrefixes keeps its prefix there), and its copies
// for later references keep what the first one found. So an element's
// namespace, unless the parser found it, is its prefix's (none: the
// default one's) as the nearest element around it, itself first, declares
// it; none when none does, or when it is xmlns="".
inline std::string_view NamespaceOf(const xmlNode* node) {
    const xmlNs* own = node->ns;
    if (own && own->href && *own->href) return View(own->href);
    const xmlChar* prefix = own ? own->prefix : nullptr;
    for (const xmlNode* around = node; around && around->type == XML_ELEMENT_NODE; around = around->parent)
        for (const xmlNs* ns = around->nsDef; ns; ns = ns->next)
            if (ns->href && (*ns->href || !prefix) && xmlStrEqual(ns->prefix, prefix)) return View(ns->href);
    return {};
}

// Where an element stands: the namespace of the document it is in (empty
// until an element of the NF-e's or the CT-e's is met) and whether it is
// inside a signature.
struct Scope {
    std::string_view document;
    bool signature = false;
};

// The scope an element gives its children when it is the document's inside
// `parent`; nothing when it is not. Inside an NF-e only the NF-e's namespace
// is the document's, inside a CT-e only the CT-e's; the signature's is the
// document's for a Signature and what it holds, and inside a signature
// nothing else is. An element of any other namespace, and all it holds, is
// not seen.
inline std::optional<Scope> Enter(const Scope& parent, const xmlNode* node) {
    if (!node || node->type != XML_ELEMENT_NODE) return std::nullopt;
    const std::string_view ns = NamespaceOf(node);
    const bool none = ns.empty();
    if (parent.signature) return ns == kSignatureNamespace ? std::optional<Scope>(parent) : std::nullopt;
    if (none) return parent.document.empty() ? std::optional<Scope>(parent) : std::nullopt;
    if (ns == kNFeNamespace || ns == kCTeNamespace) {
        if (!parent.document.empty() && parent.document != ns) return std::nullopt;
        return Scope{ns == kNFeNamespace ? kNFeNamespace : kCTeNamespace, false};
    }
    if (ns == kSignatureNamespace && View(node->name) == "Signature") return Scope{parent.document, true};
    return std::nullopt;
}

// The scope an element gives its children; nothing when it is not the
// document's, or when it is a field (whose elements are not).
inline std::optional<Scope> ChildScopeOf(const xmlNode* node) {
    if (!node || node->type != XML_ELEMENT_NODE) return Scope{};
    const std::optional<Scope> parent = ChildScopeOf(node->parent);
    if (!parent) return std::nullopt;
    const std::optional<Scope> own = Enter(*parent, node);
    if (!own || IsField(node)) return std::nullopt;
    return own;
}

// The first of the document's own elements `name` among the children.
inline const xmlNode* Child(const xmlNode* node, std::string_view name) {
    if (!node) return nullptr;
    const std::optional<Scope> scope = ChildScopeOf(node);
    if (!scope) return nullptr;
    for (const xmlNode* child = node->children; child; child = child->next)
        if (View(child->name) == name && Enter(*scope, child)) return child;
    return nullptr;
}

// The value of the element's own attribute `name` (one without a prefix).
inline std::string AttributeOf(const xmlNode* node, std::string_view name) {
    for (const xmlAttr* a = node ? node->properties : nullptr; a; a = a->next) {
        if (a->ns || View(a->name) != name) continue;
        std::string value;
        for (const xmlNode* part = a->children; part; part = part->next)
            if (part->type == XML_TEXT_NODE) value += View(part->content);
        return value;
    }
    return {};
}

// The value the parser reads for a field, as text in the collection's form;
// nothing when the parser's text is one the comparison cannot judge: not
// Windows-1252, or not a number where one is due.
template <class Model>
std::optional<std::string> ParserValue(const FieldRow<Model>& row, const xmlNode* node) {
    for (const std::string_view step : row.path) {
        const std::size_t bar = step.find('|');
        if (!node || bar == std::string_view::npos) {
            node = Child(node, step);
            continue;
        }
        const xmlNode* first = Child(node, step.substr(0, bar));
        node = Trimmed(TextOf(first)).empty() ? Child(node, step.substr(bar + 1)) : first;
    }
    if (row.kind == FieldKind::kCount) {
        int count = 0;
        const std::optional<Scope> scope = node ? ChildScopeOf(node) : std::nullopt;
        for (const xmlNode* child = scope ? node->children : nullptr; child; child = child->next)
            if (View(child->name) == row.attribute && Enter(*scope, child)) ++count;
        return std::to_string(count);
    }
    const std::string raw = row.kind == FieldKind::kText && row.attribute ? AttributeOf(node, row.attribute)
                                                                           : TextOf(node);
    const std::optional<std::string> ansi = rtl::Utf8ToAnsi(Trimmed(raw));
    if (!ansi) return std::nullopt;
    const std::string& text = *ansi;
    if (row.kind == FieldKind::kText) return text;
    if (text.empty()) return std::string("0");
    const char* allowed = row.kind == FieldKind::kInteger ? "0123456789" : "0123456789.";
    if (text.find_first_not_of(allowed) != std::string::npos || text.size() > 15) return std::nullopt;
    if (row.kind == FieldKind::kInteger) {
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        if (value > 2147483647LL) return std::nullopt;
        return std::to_string(value);
    }
    return std::to_string(std::llround(std::strtod(text.c_str(), nullptr) * 10000.0));
}

// Every own element `name` of the file, outside any other of them, in file
// order; what an element that is not the document's holds, and what a field
// holds, is not looked into.
inline void FindOwnElements(const xmlNode* node, const Scope& scope, std::string_view name,
                            std::vector<const xmlNode*>& out) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        const std::optional<Scope> inner = Enter(scope, child);
        if (!inner) continue;
        if (View(child->name) == name) out.push_back(child);
        else if (!IsField(child)) FindOwnElements(child, *inner, name, out);
    }
}

// The key a document's Id holds when it is written as the collections take
// it: its kind's prefix ("NFe" for an NF-e, "CTe" for a CT-e) and 44 digits
// or capital letters; empty for any other Id (such a document has no
// protocol).
inline std::string KeyOfId(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return {};
    const std::string_view key = id.substr(prefix.size());
    if (key.size() != 44) return {};
    for (const char c : key)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))) return {};
    return std::string(key);
}

// The document's protocol: the first protocol of the file, in file order,
// whose key field is exactly the document's key; null when none is (it has
// none).
inline const xmlNode* ProtocolOf(const xmlNode* document, const std::vector<const xmlNode*>& protocols,
                                 const DocumentNames& names) {
    const std::string key = KeyOfId(AttributeOf(Child(document, names.info), "Id"), names.document);
    for (const xmlNode* protocol : protocols)
        if (!key.empty() && Trimmed(TextOf(Child(Child(protocol, "infProt"), names.protocolKey))) == key) return protocol;
    return nullptr;
}

// Whether libxml2 gave the document's attribute values as XML normalises
// them. It does, but where an entity's replacement text holds a character
// reference to a tab, line feed or carriage return (declared as "&#38;#9;"),
// which an attribute value that refers to the entity keeps as that
// character (expat does), libxml2 (2.9) writes a blank. A "&#9;" in the
// declaration itself is a tab in the replacement text, which both write as
// a blank.
inline bool AttributeValuesAsXml(const xmlDoc* doc) {
    if (!doc || !doc->intSubset || !doc->intSubset->entities) return true;
    bool asXml = true;
    xmlHashScan(
        static_cast<xmlHashTablePtr>(doc->intSubset->entities),
        [](void* payload, void* data, const xmlChar*) {
            const std::string_view text = View(static_cast<const xmlEntity*>(payload)->content);
            for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
                const bool hex = at + 2 < text.size() && text[at + 2] == 'x';
                const char* digits = text.data() + at + (hex ? 3 : 2);
                char* end = nullptr;
                const long code = std::strtol(digits, &end, hex ? 16 : 10);
                if (end != digits && *end == ';' && (code == 9 || code == 10 || code == 13)) *static_cast<bool*>(data) = false;
            }
        },
        &asXml);
    return asXml;
}

struct FreeXmlDoc {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using ParsedXml = std::unique_ptr<xmlDoc, FreeXmlDoc>;

// Compares what the collection `documents` read with what the parser read
// from the file's documents `parsed`, field by field; a difference aborts
// (VX_FUZZ_CHECK).
template <class Collection, class Model>
void CompareWithParser(const std::vector<ParsedXml>& parsed, const Collection& documents, const DocumentNames& names,
                       const std::vector<FieldRow<Model>>& rows) {
    std::vector<const xmlNode*> found, protocols;
    for (const ParsedXml& document : parsed) {
        FindOwnElements(reinterpret_cast<const xmlNode*>(document.get()), Scope{}, names.document, found);
        FindOwnElements(reinterpret_cast<const xmlNode*>(document.get()), Scope{}, names.protocol, protocols);
    }
    VX_FUZZ_CHECK(documents.Count() == static_cast<int>(found.size()), "another number of documents",
                  "collection: " + std::to_string(documents.Count()) + ", parser: " + std::to_string(found.size()));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Model& model = documents.ItemAt(static_cast<int>(i)).Document();
        const xmlNode* protocol = ProtocolOf(found[i], protocols, names);
        // Attribute values libxml2 does not give as XML does are not
        // judged, nor the protocol their key chooses.
        const bool attributesJudged = AttributeValuesAsXml(found[i]->doc);
        for (const FieldRow<Model>& row : rows) {
            if (!attributesJudged && (row.inProtocol || (row.kind == FieldKind::kText && row.attribute))) continue;
            const std::optional<std::string> expected = ParserValue(row, row.inProtocol ? protocol : found[i]);
            if (!expected) continue;
            const std::string read = row.read(model);
            VX_FUZZ_CHECK(read == *expected, "the collection reads another value than the parser",
                          "document " + std::to_string(i) + ", " + row.name + ": collection \"" + read +
                              "\", parser \"" + *expected + "\"");
        }
    }
}

// No entity or DTD is ever loaded from outside the bytes parsed.
inline xmlParserInputPtr LoadNothing(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// The element's declaration of `prefix`, one of an empty name (which no
// prefix may be bound to) when it has none or one of no name: libxml2
// copies an element or attribute for a later reference to the entity with
// its prefix only when the declaration has a name.
inline xmlNs* PrefixOn(xmlNode* element, const xmlChar* prefix) {
    static const xmlChar kNoName[] = "";
    for (xmlNs* ns = element->nsDef; ns; ns = ns->next) {
        if (!xmlStrEqual(ns->prefix, prefix)) continue;
        if (!ns->href) ns->href = xmlStrdup(kNoName);
        return ns;
    }
    return xmlNewNs(element, kNoName, prefix);
}

// Whether a parse met a namespace error (an unbound prefix, a malformed
// name) in an entity's text: libxml2 (2.9) parses that apart (see
// NamespaceOf) and does not report its namespace errors to the document's
// parse.
inline thread_local bool tNamespaceErrorInEntity = false;

// libxml2's start of an element, which in an entity's text (parsed apart
// from the tree, see NamespaceOf) loses the prefix of an element, and of an
// attribute (p:Id would read as Id): each keeps it, by a declaration of an
// empty name on the element. A namespace error met there is kept.
inline void StartElementKeepingPrefixes(void* context, const xmlChar* localName, const xmlChar* prefix,
                                        const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                                        int attributeCount, int defaultedCount, const xmlChar** attributes) {
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                          attributes);
    if (!static_cast<xmlParserCtxtPtr>(context)->nsWellFormed) tNamespaceErrorInEntity = true;
    xmlNode* element = static_cast<xmlParserCtxtPtr>(context)->node;
    if (!element || element->type != XML_ELEMENT_NODE || View(element->name) != View(localName)) return;
    if (prefix && uri && !element->ns) element->ns = PrefixOn(element, prefix);
    // Five pointers an attribute: its local name, prefix, namespace, value
    // and the value's end; the element holds them in that order.
    xmlAttr* a = element->properties;
    for (int k = 0; k < attributeCount && a; ++k, a = a->next) {
        const xmlChar** attribute = attributes + 5 * k;
        if (attribute[1] && attribute[2] && !a->ns && View(a->name) == View(attribute[0]))
            a->ns = PrefixOn(element, attribute[1]);
    }
}

// The bytes parsed; null when they are not well-formed XML with well-formed
// namespaces. Names are read by XML 1.0's fourth edition, as the program's
// parser (expat) reads them: a name holding a character only the fifth
// edition allows (the euro sign) makes the file one both refuse.
inline ParsedXml ParseXml(std::string_view bytes) {
    static const bool ready = [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(LoadNothing);
        return true;
    }();
    (void)ready;
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) return nullptr;
    context->sax->startElementNs = StartElementKeepingPrefixes;
    tNamespaceErrorInEntity = false;
    ParsedXml doc(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                    XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_NONET | XML_PARSE_NOERROR |
                                        XML_PARSE_NOWARNING | XML_PARSE_OLD10));
    if (!doc || !context->wellFormed || !context->nsWellFormed || tNamespaceErrorInEntity) return nullptr;
    return doc;
}

// The documents of the bytes parsed, one after another: the whole file, or
// each of the documents a file of several holds (a later one beginning with
// a byte-order mark or an XML declaration, fuzz/XmlMarkup.h); empty when
// they are not well-formed documents.
inline std::vector<ParsedXml> ParseDocuments(std::string_view bytes) {
    std::vector<ParsedXml> documents;
    if (ParsedXml whole = ParseXml(bytes)) {
        documents.push_back(std::move(whole));
        return documents;
    }
    for (const std::string_view piece :
         SplitDocuments(bytes, [](std::string_view piece) { return ParseXml(piece) != nullptr; }))
        documents.push_back(ParseXml(piece));
    return documents;
}

// Loads the bytes into the component's emptied collection and compares it
// with the parser; a well-formed file the collection refuses is a finding.
// Bytes the parser refuses are not compared.
template <class Component, class Model>
void LoadAndCompare(Component& component, std::string_view bytes, const DocumentNames& names,
                    const std::vector<FieldRow<Model>>& rows) {
    if (bytes.size() > 0x7FFFFFFF) return;
    const std::vector<ParsedXml> parsed = ParseDocuments(bytes);
    component.Documents().Clear();
    try {
        component.Documents().LoadDocumentsFromText(bytes);
    } catch (const rtl::Exception& e) {
        VX_FUZZ_CHECK(parsed.empty(), "the collection refuses a file the parser reads", e.what());
        return;
    }
    if (!parsed.empty()) CompareWithParser(parsed, component.Documents(), names, rows);
}

}  // namespace vxfuzz
