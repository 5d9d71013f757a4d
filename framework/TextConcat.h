#pragma once
// Joins text pieces into one string with a single allocation.
#include <initializer_list>
#include <string>
#include <string_view>

namespace framework {

inline std::string Concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : parts) out.append(part);
    return out;
}

}  // namespace framework
