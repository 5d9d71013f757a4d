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

namespace {

// The line breaks of a text in order, each a CR LF, a lone CR or a lone LF:
// the next CR and the next LF are each sought by memchr and kept until
// passed, so that the text is scanned in bulk, once for each.
class LineBreaks {
public:
    explicit LineBreaks(std::string_view text) : text_(text), cr_(text.find('\r')), lf_(text.find('\n')) {}
    // The first break at or after `from` (npos when none) and its size.
    std::size_t Next(std::size_t from, std::size_t& size) {
        if (cr_ < from) cr_ = text_.find('\r', from);
        if (lf_ < from) lf_ = text_.find('\n', from);
        size = cr_ != std::string_view::npos && lf_ == cr_ + 1 ? 2 : 1;
        return std::min(cr_, lf_);
    }

private:
    std::string_view text_;
    std::size_t cr_, lf_;
};

}  // namespace

void TMemoText::SetText(std::string text) {
    constexpr std::size_t npos = std::string_view::npos;
    // The lone CRs and LFs, each of which becomes CR LF: the text is made
    // once in its own size, or kept as it is when it has none (a file on
    // one line, or with CR LF already).
    std::size_t lone = 0, size = 0;
    LineBreaks counted(text);
    for (std::size_t at = counted.Next(0, size); at != npos; at = counted.Next(at + size, size))
        if (size == 1) ++lone;
    if (lone == 0) {
        text_ = std::move(text);
        return;
    }
    std::string out(text.size() + lone, '\0');
    char* to = out.data();
    LineBreaks breaks(text);
    std::size_t from = 0;
    for (std::size_t at = breaks.Next(0, size); at != npos; at = breaks.Next(from, size)) {
        to = std::copy(text.data() + from, text.data() + at, to);
        *to++ = '\r';
        *to++ = '\n';
        from = at + size;
    }
    std::copy(text.data() + from, text.data() + text.size(), to);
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

// How many times `c`, a character that is rare in the text, stands in it.
std::size_t CountOf(std::string_view text, char c) {
    std::size_t count = 0;
    for (std::size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, at + 1)) ++count;
    return count;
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
    return CountOf(rest, '?') == CountOf(memoText, '?');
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
