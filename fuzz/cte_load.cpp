// Any bytes loaded into a CT-e collection, as the window loads a file.
#include "cte/OrqaCTe.h"
#include "fuzz/FuzzSupport.h"
#include "rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static cte::TOrqaCTe component;
    component.Documents().Clear();
    try {
        component.Documents().LoadDocumentsFromText(vxfuzz::Bytes(data, size));
    } catch (const rtl::Exception&) {
    }
    return 0;
}
