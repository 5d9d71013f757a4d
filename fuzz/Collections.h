#pragma once
// What the targets do with a document collection (of TOrqaNFe or TOrqaCTe).
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "rtl/Exceptions.h"

namespace vxfuzz {

// Loads the bytes into the component's emptied collection, as the window
// loads a file; false when the load fails with one of our own exceptions.
template <class Component>
bool Load(Component& component, std::string_view bytes) {
    component.Documents().Clear();
    try {
        component.Documents().LoadDocumentsFromText(bytes);
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

// The round trip: every document that loads is written (BuildDocumentXml),
// the text written is loaded again as one document and written again, and
// both texts must be the same.
template <class Component>
void CheckRoundTrips(std::string_view bytes) {
    static Component first, second;
    if (!Load(first, bytes)) return;  // a document that does not load has no round trip
    auto& documents = first.Documents();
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
        // A value is read as the XML holds it and written back escaped as
        // it was: the second write is the first.
        const std::string rewritten = again.ItemAt(0).BuildDocumentXml();
        VX_FUZZ_CHECK(rewritten == written, "the second write differs from the first",
                      "first:\n" + written + "\nsecond:\n" + rewritten);
    }
}

}  // namespace vxfuzz
