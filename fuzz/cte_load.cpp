// Any bytes loaded into a CT-e collection, as the window loads a file.
#include "cte/OrqaCTe.h"
#include "fuzz/Collections.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static cte::TOrqaCTe component;
    vxfuzz::Load(component, vxfuzz::Bytes(data, size));
    return 0;
}
