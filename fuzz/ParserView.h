#pragma once
// What an XML parser (pugixml, independent of the readers) reads from a
// file, held against what a document collection read from the same bytes:
// the number of documents and, for each, the values of a table of fields
// (number, series, key, issuer, totals, item count, protocol). Used by the
// fuzz targets only; the document libraries never depend on pugixml.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/DFeUtil.h"
#include "fuzz/FuzzSupport.h"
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
// its protocol element (ProtocolOf), and what the collection read for it.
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
    const char* protocolKey;  // "chNFe", in the protocol's infProt
};

inline std::string_view LocalName(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

inline pugi::xml_node Child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && LocalName(child) == name) return child;
    return {};
}

// An element's text: its text and CDATA children, one after the other.
inline std::string TextOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// The value the parser reads for a field, as text in the collection's form;
// nothing when the parser's text is one the comparison cannot judge: not
// Windows-1252, or not a number where one is due.
template <class Model>
std::optional<std::string> ParserValue(const FieldRow<Model>& row, pugi::xml_node node) {
    for (const std::string_view step : row.path) {
        const std::size_t bar = step.find('|');
        if (!node || bar == std::string_view::npos) {
            node = node ? Child(node, step) : pugi::xml_node();
            continue;
        }
        const pugi::xml_node first = Child(node, step.substr(0, bar));
        node = Trimmed(TextOf(first)).empty() ? Child(node, step.substr(bar + 1)) : first;
    }
    if (row.kind == FieldKind::kCount) {
        int count = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element && LocalName(child) == row.attribute) ++count;
        return std::to_string(count);
    }
    std::string raw;
    if (row.kind == FieldKind::kText && row.attribute) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            if (std::string_view(a.name()) == row.attribute) raw = a.value();
    } else {
        raw = TextOf(node);
    }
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

// Every element `name` of the file, outside any other of them, in file order.
inline void FindDocuments(const pugi::xml_node& node, std::string_view name, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (LocalName(child) == name) out.push_back(child);
        else FindDocuments(child, name, out);
    }
}

// The protocol of a document: the first protocol element of the file, in
// file order, whose key names the document's key (as the collections
// compare keys, framework::AccessKeyOfId); none when none does.
inline pugi::xml_node ProtocolOf(const pugi::xml_node& document, const std::vector<pugi::xml_node>& protocols,
                                 const DocumentNames& names) {
    const std::string key = framework::AccessKeyOfId(Child(document, names.info).attribute("Id").value());
    if (key.empty()) return {};
    for (const pugi::xml_node& protocol : protocols)
        if (framework::AccessKeyOfId(TextOf(Child(Child(protocol, "infProt"), names.protocolKey))) == key)
            return protocol;
    return {};
}

// Compares what the collection `documents` read with what the parser read,
// field by field; a difference aborts (VX_FUZZ_CHECK).
template <class Collection, class Model>
void CompareWithParser(const pugi::xml_document& parsed, const Collection& documents, const DocumentNames& names,
                       const std::vector<FieldRow<Model>>& rows) {
    std::vector<pugi::xml_node> found;
    FindDocuments(parsed, names.document, found);
    VX_FUZZ_CHECK(documents.Count() == static_cast<int>(found.size()), "another number of documents",
                  "collection: " + std::to_string(documents.Count()) + ", parser: " + std::to_string(found.size()));
    std::vector<pugi::xml_node> protocols;
    FindDocuments(parsed, names.protocol, protocols);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Model& model = documents.ItemAt(static_cast<int>(i)).Document();
        const pugi::xml_node protocol = ProtocolOf(found[i], protocols, names);
        for (const FieldRow<Model>& row : rows) {
            const std::optional<std::string> expected = ParserValue(row, row.inProtocol ? protocol : found[i]);
            if (!expected) continue;
            const std::string read = row.read(model);
            VX_FUZZ_CHECK(read == *expected, "the collection reads another value than the parser",
                          "document " + std::to_string(i) + ", " + row.name + ": collection \"" + read +
                              "\", parser \"" + *expected + "\"");
        }
    }
}

// Loads the bytes into the component's emptied collection and compares it
// with the parser; a well-formed file the collection refuses is a finding.
// Bytes the parser refuses are not compared.
template <class Component, class Model>
void LoadAndCompare(Component& component, std::string_view bytes, const DocumentNames& names,
                    const std::vector<FieldRow<Model>>& rows) {
    pugi::xml_document parsed;
    const bool wellFormed = static_cast<bool>(parsed.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                                                                 pugi::encoding_auto));
    component.Documents().Clear();
    try {
        component.Documents().LoadDocumentsFromText(bytes);
    } catch (const rtl::Exception& e) {
        VX_FUZZ_CHECK(!wellFormed, "the collection refuses a file the parser reads", e.what());
        return;
    }
    if (wellFormed) CompareWithParser(parsed, component.Documents(), names, rows);
}

}  // namespace vxfuzz
