#include "app/MemoText.h"

#include <algorithm>
#include <cstring>

#include "framework/CanonicalXml.h"
#include "framework/DocumentPieces.h"
#include "framework/XmlText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace app {

void TMemoText::LoadFromFile(const std::string& path) { LoadFromBytes(rtl::ReadFileBytes(path)); }

void TMemoText::LoadFromBytes(std::string_view bytes) {
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    SetText(framework::DecodeXmlBytes(bytes));
}

void TMemoText::SetText(std::string text) {
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    // The lone CRs and LFs, each of which becomes CR LF: the text is made
    // once in its own size, or kept as it is when it has none (a file on
    // one line, or with CR LF already).
    std::size_t lone = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ||
            (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lone;
    if (lone == 0) {
        text_ = std::move(text);
        return;
    }
    std::string out;
    out.reserve(text.size() + lone);
    for (auto at = text.cbegin(); at != text.cend();) {
        const auto lineEnd = std::find_if(at, text.cend(), isBreak);
        out.append(at, lineEnd);
        if (lineEnd == text.cend()) break;
        out += "\r\n";
        at = lineEnd + (*lineEnd == '\r' && lineEnd + 1 != text.cend() && lineEnd[1] == '\n' ? 2 : 1);
    }
    text_ = std::move(out);
}

namespace {

// The code after the first "<mod>" of a canonical text; false when it has
// none.
bool CodeAfterMod(std::string_view markup, std::string& code) {
    const int p = rtl::Pos("<mod>", markup);
    if (p > 0) code = rtl::Copy(markup, p + 5, 2);
    return p > 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the canonical text of the memo's text holds the markup of the
// file's canonical text. The memo's text is the file's bytes decoded
// (framework::DecodeXmlBytes: from UTF-8 when they are, a declaration that
// claims UTF-8 dropped) with CR LF line ends. Where the two canonical passes
// are given the same ASCII bytes, they meet the same markup: the bytes from
// 0x80 on (however they are decoded, in the file's pass or in the memo's)
// are never markup, and only become other characters of a name or a value.
// So the memo's canonical text holds the file's "<mod>"s, each followed by
// the same ASCII characters, when the memo's text differs from the bytes
// only in those and in its line ends (blanks both passes treat alike
// outside values):
// - the file holds no NUL byte (the memo ends at the first one);
// - decoding made no "?" of a character Windows-1252 lacks (a "?" after a
//   "<" or before a ">" is markup): the memo holds as many as the file;
// - the declaration it dropped, if any, is the file's first markup and
//   closes with "?>" before the next "<", where the file's pass ends it too
//   (dropped in the middle of a tag, "<mo<?x?>d>" would join a "<mod>").
bool MemoMarkupIsTheFiles(const framework::TXmlFile& file, std::string_view memoText) {
    const std::string_view bytes = file.Bytes();
    if (std::memchr(bytes.data(), '\0', bytes.size())) return false;
    const framework::XmlBytesForm form = framework::XmlBytesFormOf(bytes);
    std::string_view rest = bytes.substr(form.bomSize);
    if (form.claimsUtf8) {
        const auto open = std::find_if_not(rest.begin(), rest.end(), IsBlank) - rest.begin();
        if (!rest.substr(static_cast<std::size_t>(open)).starts_with("<?")) return false;
        const std::size_t close = rest.find("?>", static_cast<std::size_t>(open) + 2);
        if (close == std::string_view::npos || rest.find('<', static_cast<std::size_t>(open) + 2) < close) return false;
        rest.remove_prefix(close + 2);
    }
    return std::count(rest.begin(), rest.end(), '?') == std::count(memoText.begin(), memoText.end(), '?');
}

// A code of two printable ASCII characters: the memo's canonical text holds
// them as the file's does (line ends and decoded letters are neither).
bool IsPlainCode(std::string_view code) {
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c > ' ' && c < '\x7F'; });
}

}  // namespace

std::string ModelCodeOf(std::string_view text) {
    // The markup as the readers see it: a <mod> in a comment, a processing
    // instruction or a CDATA section is none, <mod >55</mod > is one.
    std::string code;
    return CodeAfterMod(framework::CanonicalXmlOfText(text), code) ? code : rtl::Copy(text, 5, 2);
}

std::string ModelCodeOf(const framework::TXmlFile& file, std::string_view memoText) {
    if (MemoMarkupIsTheFiles(file, memoText)) {
        std::string code;
        if (!CodeAfterMod(file.Text(), code)) return rtl::Copy(memoText, 5, 2);
        if (IsPlainCode(code)) return code;
    }
    return ModelCodeOf(memoText);
}

}  // namespace app
