#pragma once
// What the fuzz targets share. A target takes any bytes; our own exceptions
// (rtl::Exception and its descendants, each with its Portuguese message) are
// the documented way a load fails and are not findings. A broken promise is
// reported by VX_FUZZ_CHECK, which aborts, so that libFuzzer (and the replay
// of the regression inputs) stops on it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vxfuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line, const std::string& detail = {}) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, what);
    std::fwrite(detail.data(), 1, detail.size(), stderr);  // NUL bytes included
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

inline std::string_view Bytes(const unsigned char* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace vxfuzz

#define VX_FUZZ_CHECK(condition, what, detail) \
    do {                                         \
        if (!(condition)) ::vxfuzz::Fail(what, __FILE__, __LINE__, detail); \
    } while (false)
