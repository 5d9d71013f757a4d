// Any bytes loaded into an NF-e collection, as the window loads a file.
#include "fuzz/Collections.h"
#include "nfe/OrqaNFe.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static nfe::TOrqaNFe component;
    vxfuzz::Load(component, vxfuzz::Bytes(data, size));
    return 0;
}
