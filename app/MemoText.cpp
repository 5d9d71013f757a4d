#include "app/MemoText.h"

#include "framework/CanonicalXml.h"
#include "framework/XmlText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace app {

void TMemoText::LoadFromFile(const std::string& path) {
    std::string bytes = rtl::ReadFileBytes(path);
    if (const auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    SetText(framework::DecodeXmlBytes(bytes));
}

void TMemoText::SetText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    text_ = std::move(out);
}

std::string ModelCodeOf(std::string_view text) {
    // The markup as the readers see it: a <mod> in a comment, a processing
    // instruction or a CDATA section is none, <mod >55</mod > is one.
    const std::string markup = framework::CanonicalXmlOfText(text);
    const int p = rtl::Pos("<mod>", markup);
    return p > 0 ? rtl::Copy(markup, p + 5, 2) : rtl::Copy(text, 5, 2);
}

}  // namespace app
