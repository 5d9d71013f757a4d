// Any bytes loaded into an NF-e collection, as the window loads a file.
#include "fuzz/FuzzSupport.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static nfe::TOrqaNFe component;
    component.Documents().Clear();
    try {
        component.Documents().LoadDocumentsFromText(vxfuzz::Bytes(data, size));
    } catch (const rtl::Exception&) {
    }
    return 0;
}
