#pragma once
// Large NF-e files made from a small one: its first item (det group)
// repeated and numbered 1..n in place of its own items. The window's tests
// and bench/pane_bench use them; nothing this large is kept in the project.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace apptest {

inline std::string NFeWithItems(const std::string& sample, int items) {
    const size_t first = sample.find("<det ");
    const size_t firstEnd = sample.find("</det>", first);
    const size_t lastEnd = sample.rfind("</det>");
    if (first == std::string::npos || firstEnd == std::string::npos)
        throw std::runtime_error("the sample holds no det group");
    const std::string det = sample.substr(first, firstEnd + 6 - first);
    const size_t numberAt = det.find("nItem=\"") + 7;
    const size_t numberEnd = det.find('"', numberAt);
    std::string out = sample.substr(0, first);
    out.reserve(sample.size() + det.size() * static_cast<size_t>(items));
    for (int i = 1; i <= items; ++i) {
        out.append(det, 0, numberAt);
        out += std::to_string(i);
        out.append(det, numberEnd, std::string::npos);
    }
    out.append(sample, lastEnd + 6, std::string::npos);
    return out;
}

// The item count that makes the file at least `bytes` long.
inline int ItemsForSize(const std::string& sample, size_t bytes) {
    const size_t one = NFeWithItems(sample, 1).size();
    const size_t det = NFeWithItems(sample, 2).size() - one;
    return static_cast<int>(bytes <= one ? 1 : (bytes - one + det - 1) / det + 1);
}

}  // namespace apptest
