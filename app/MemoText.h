#pragma once
// The window's hidden text box: a file loaded as text the way a multi-line
// text box loads it (the text ends at the file's first NUL byte, and every
// CR LF, lone CR and lone LF becomes CR LF), decoded to Windows-1252.
#include <string>
#include <string_view>

namespace app {

class TMemoText {
public:
    void LoadFromFile(const std::string& path);
    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The model code of a document text: the two characters right after the
// first "<mod>" of its markup (its canonical spelling,
// framework/CanonicalXml.h), or its 5th and 6th characters when it has none
// (fewer when the text is shorter).
std::string ModelCodeOf(std::string_view text);

}  // namespace app
