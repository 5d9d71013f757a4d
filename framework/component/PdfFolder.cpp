#include "framework/component/PdfFolder.h"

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

}  // namespace framework
