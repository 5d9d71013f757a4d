/*
 * Keeps the PDF folder with a trailing backslash and makes the names of a run's PDFs distinct from
 * one another.
 */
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
    // A blank text leaves the stored folder as it was rather than clearing it.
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
            // For example, with a.pdf, b.pdf, a.pdf the third name is taken, so it becomes
            // a-3.pdf; a name without a dot gets the suffix at its end.
            name.insert(dot == std::string::npos ? name.size() : dot, "-" + std::to_string(i + 1));
        }
        taken.insert(name);
    }
    return names;
}

}  // namespace framework
