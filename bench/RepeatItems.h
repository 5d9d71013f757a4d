#pragma once
// The NF-e benchmarks' documents: a real document with its one det element
// repeated, numbered 1, 2, 3 ...
#include <stdexcept>
#include <string>

namespace vxbench {

inline std::string RepeatItems(const std::string& text, int items)
{
    const std::size_t start = text.find("<det nItem=\"1\">");
    const std::size_t end = text.find("</det>", start);
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("the sample has no item");
    const std::string body = text.substr(start + 15, end - (start + 15));
    std::string document = text.substr(0, start);
    for (int n = 1; n <= items; ++n)
        document += "<det nItem=\"" + std::to_string(n) + "\">" + body + "</det>\n";
    document += text.substr(end + 6);
    return document;
}

}  // namespace vxbench
