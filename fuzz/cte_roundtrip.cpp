// CT-e read -> write -> read -> write: the same text both times.
#include "cte/OrqaCTe.h"
#include "fuzz/Collections.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    vxfuzz::CheckRoundTrips<cte::TOrqaCTe>(vxfuzz::Bytes(data, size));
    return 0;
}
