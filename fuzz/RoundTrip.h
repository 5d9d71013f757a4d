#pragma once
// The round trip of a document collection: every document that loads is
// written (BuildDocumentXml), the text written is loaded again as one
// document and written again, and both texts must be the same.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "rtl/Exceptions.h"

namespace vxfuzz {

template <class Component>
void CheckRoundTrips(std::string_view bytes) {
    static Component first, second;
    auto& documents = first.Documents();
    documents.Clear();
    try {
        documents.LoadDocumentsFromText(bytes);
    } catch (const rtl::Exception&) {
        return;  // a document that does not load has no round trip
    }
    for (int i = 0; i < documents.Count(); ++i) {
        const std::string written = documents.ItemAt(i).BuildDocumentXml();
        auto& again = second.Documents();
        again.Clear();
        try {
            again.LoadDocumentsFromText(written);
        } catch (const rtl::Exception& e) {
            Fail("the text written does not load again", __FILE__, __LINE__, e.what() + std::string("\n") + written);
        }
        VX_FUZZ_CHECK(again.Count() == 1, "the text written holds another number of documents", written);
        const std::string rewritten = again.ItemAt(0).BuildDocumentXml();
        VX_FUZZ_CHECK(rewritten == written, "the second write differs from the first",
                      "first:\n" + written + "\nsecond:\n" + rewritten);
    }
}

}  // namespace vxfuzz
