#pragma once
// The folder a print component saves its PDFs in: "" while unset; otherwise
// the folder with a trailing delimiter. A text that is blank after trimming
// is ignored.
#include <string>

namespace framework {

class TPdfFolder {
public:
    std::string Get() const;
    void Set(const std::string& folder);

private:
    std::string folder_;
};

}  // namespace framework
