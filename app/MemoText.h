#pragma once
// The window's hidden text box: a file loaded as text the way a multi-line
// text box loads it (the text ends at the file's first NUL byte, and every
// CR LF, lone CR and lone LF becomes CR LF), decoded to Windows-1252.
#include <string>
#include <string_view>

namespace framework {
class TXmlFile;
}

namespace app {

class TMemoText {
public:
    void LoadFromFile(const std::string& path);
    // The same for a file's bytes already read.
    void LoadFromBytes(std::string_view bytes);
    void SetText(std::string text);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The model code of a document text: the two characters right after the
// first "<mod>" of its markup (spelt exactly, else in any letter case, as
// the readers find a field; its canonical spelling,
// framework/xml/CanonicalXml.h), or its 5th and 6th characters when it has none
// (fewer when the text is shorter) or is not well formed.
std::string ModelCodeOf(std::string_view text);
// The same for the text a memo loaded from the file (`memoText`), read from
// the file's own canonical text where that holds the same markup (most
// files), so that the memo's text needs no canonical pass of its own.
std::string ModelCodeOf(const framework::TXmlFile& file, std::string_view memoText);

}  // namespace app
