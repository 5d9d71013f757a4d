#include "framework/component/PdfFolder.h"

#include <set>

#include "framework/Util.h"
#include "rtl/Strings.h"

namespace framework {

std::string TPdfFolder::Get() const
{
    return rtl::Trim(folder_).empty() ? std::string() : EnsureTrailingBackslash(folder_);
}

void TPdfFolder::Set(const std::string& folder)
{
    if (rtl::Trim(folder).empty())
        return;
    folder_ = EnsureTrailingBackslash(folder);
}

std::vector<std::string> DistinctPdfFileNames(std::vector<std::string> names)
{
    std::set<std::string> taken;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string& name = names[i];
        if (taken.count(name)) {
            const std::size_t dot = name.rfind('.');
            const std::size_t slash = name.find_last_of("/\\");
            const std::size_t at = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name.size() : dot;
            std::string place = "-" + std::to_string(i + 1);
            while (taken.count(name.substr(0, at) + place + name.substr(at)))
                place += "-" + std::to_string(i + 1);
            name.insert(at, place);
        }
        taken.insert(name);
    }
    return names;
}

}  // namespace framework
