#pragma once
// The folder a print component saves its PDFs in: "" while unset; otherwise
// the folder with a trailing delimiter. A text that is blank after trimming
// is ignored.
#include <string>
#include <vector>

namespace framework {

class TPdfFolder {
public:
    std::string Get() const;
    void Set(const std::string& folder);

private:
    std::string folder_;
};

// The files of a run that writes one PDF per document, from each document's
// own name in order: a name an earlier document of the run took (two
// documents of one key in a file) gets the document's place in the run
// before its extension, "35...-nfe-2.pdf" for the second, so that no PDF
// of the run overwrites another (the documents' own names, a key and
// "-nfe.pdf" or "-cte.pdf", never end so).
std::vector<std::string> DistinctPdfFileNames(std::vector<std::string> names);

}  // namespace framework
