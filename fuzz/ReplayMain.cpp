// A plain main for a fuzz target: runs every file of the folders (or the
// files) given through the target once, in name order, naming each first, so
// that the regression inputs are checked by every test run without libFuzzer.
#include <cstddef>
#include <cstdio>
#include <string>

#include "fuzz/InputFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size);

int main(int argc, char** argv) {
    const auto inputs = vxfuzz::InputFiles(argc, argv, {.recursive = false, .missingFails = true});
    if (!inputs) return 1;
    for (const std::filesystem::path& input : *inputs) {
        std::fprintf(stderr, "%s\n", input.c_str());
        const std::string bytes = vxfuzz::FileBytes(input);
        LLVMFuzzerTestOneInput(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs->size());
    return 0;
}
