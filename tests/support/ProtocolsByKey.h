#pragma once
// The cases of a protocol found by the key it names, shared by the NF-e and
// the CT-e: a real authorised document and its protocol, and the same for
// another key, copied and moved around in their file.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "framework/documents/DocumentPieces.h"

namespace vxtest {

// The element `name` of the text, from its start tag to its end tag.
inline std::string Element(const std::string& text, const std::string& name) {
    const std::size_t begin = text.find("<" + name + " ");
    const std::size_t end = text.find("</" + name + ">", begin);
    EXPECT_NE(end, std::string::npos) << name;
    return text.substr(begin, end + name.size() + 3 - begin);
}

// A sample's pieces: its XML declaration, its wrapper's start and end tags,
// its document and protocol, the same document and protocol for another
// key, and its protocol naming that other key (its number kept); the key,
// the prefix of its kind's Ids ("NFe") and that of the other kind ("CTe").
struct ProtocolPieces {
    std::string declaration, open, close, document, prot, otherDocument, otherProt, misnamed;
    std::string key, idPrefix, otherKindPrefix;
};

// The document with its Id written with `prefix` before its key.
inline std::string WithIdPrefix(const ProtocolPieces& p, const std::string& prefix) {
    const std::string id = "Id=\"" + p.idPrefix + p.key + "\"";
    const std::size_t at = p.document.find(id);
    EXPECT_NE(at, std::string::npos) << id;
    std::string document = p.document;
    return at == std::string::npos ? document : document.replace(at, id.size(), "Id=\"" + prefix + p.key + "\"");
}

// A file and the summary of each document a collection reads from it.
struct ProtocolCase {
    std::string name, file;
    std::vector<std::string> documents;
};

// The cases: `mine` and `other` summarise each document with its own
// protocol, `mineAlone` and `otherAlone` without one.
inline std::vector<ProtocolCase> ProtocolCasesOf(const ProtocolPieces& p, const std::string& mine,
                                                 const std::string& other, const std::string& mineAlone,
                                                 const std::string& otherAlone) {
    const auto proc = [&](const std::string& content) { return p.open + content + p.close; };
    const auto file = [&](const std::string& content) { return p.declaration + content; };
    const std::string& doc = p.document;
    const std::string& otherDoc = p.otherDocument;
    std::string lower = p.idPrefix, upper = p.idPrefix;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {
        {"the document and its protocol", file(proc(doc + p.prot)), {mine}},
        // A protocol authorises a document of its own kind only, whose Id's
        // prefix is written in exactly its letters.
        {"an Id of the other kind's prefix", file(proc(WithIdPrefix(p, p.otherKindPrefix) + p.prot)), {mineAlone}},
        {"an Id of the prefix in small letters", file(proc(WithIdPrefix(p, lower) + p.prot)), {mineAlone}},
        {"an Id of the prefix in capitals", file(proc(WithIdPrefix(p, upper) + p.prot)), {mineAlone}},
        {"the protocol before the document", file(proc(p.prot + doc)), {mine}},
        {"a protocol naming another key", file(proc(doc + p.misnamed)), {mineAlone}},
        {"only another document's protocol", file(proc(doc + p.otherProt)), {mineAlone}},
        {"two documents, the first one's protocol", file(proc(doc + otherDoc + p.prot)), {mine, otherAlone}},
        {"two documents, the second one's protocol", file(proc(doc + otherDoc + p.otherProt)), {mineAlone, other}},
        {"two documents, their protocols in order", file(proc(doc + otherDoc + p.prot + p.otherProt)), {mine, other}},
        {"two documents, their protocols swapped", file(proc(doc + otherDoc + p.otherProt + p.prot)), {mine, other}},
        {"two documents after their protocols", file(proc(p.otherProt + p.prot + doc + otherDoc)), {mine, other}},
        {"each protocol in the other document's wrapper",
         file("<lote>" + proc(doc + p.otherProt) + "\n" + proc(otherDoc + p.prot) + "</lote>"), {mine, other}},
    };
}

// Each case read by a collection of a fresh Component gives its documents'
// summaries; a Reader of the file's text on its own reads its first
// document with the same protocol.
template <class Component, class Model, class Reader, class Summary>
void ExpectEachDocumentGetsItsProtocol(const std::vector<ProtocolCase>& cases, Summary summary) {
    for (const ProtocolCase& c : cases) {
        SCOPED_TRACE(c.name);
        Component component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(c.file));
        std::vector<std::string> documents;
        for (int i = 0; i < component.Documents().Count(); ++i)
            documents.push_back(summary(component.Documents().ItemAt(i).Document()));
        EXPECT_EQ(documents, c.documents);

        Model alone;
        Reader reader(alone);
        reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(c.file).text);
        reader.ReadXml();
        EXPECT_EQ(summary(alone), c.documents.front());
    }
}

// The document and its protocol, the document first and then the protocol
// first, each read alone by a collection of a fresh Component: check(model)
// on each document read.
template <class Component, class Check>
void ExpectEachOrderReads(const ProtocolPieces& p, const std::string& document, const std::string& protocol,
                          Check check) {
    for (const std::string& file : {p.declaration + p.open + document + protocol + p.close,
                                    p.declaration + p.open + protocol + document + p.close}) {
        Component component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(file));
        ASSERT_EQ(component.Documents().Count(), 1);
        check(component.Documents().ItemAt(0).Document());
    }
}

}  // namespace vxtest
