// NF-e read -> write -> read -> write: the same text both times.
#include "fuzz/Collections.h"
#include "nfe/OrqaNFe.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    vxfuzz::CheckRoundTrips<nfe::TOrqaNFe>(vxfuzz::Bytes(data, size));
    return 0;
}
