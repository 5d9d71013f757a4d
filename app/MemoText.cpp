#include "app/MemoText.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/AsciiSearch.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/CanonicalXml.h"
#include "framework/xml/XmlText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace app {

void TMemoText::LoadFromFile(const std::string& path) { LoadFromBytes(rtl::ReadFileBytes(path)); }

void TMemoText::LoadFromBytes(std::string_view bytes) {
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    SetText(framework::DecodeXmlBytes(bytes));
}

namespace {

// A line break to write as CR LF: a CR that no LF follows, or an LF that
// no CR precedes (a CR LF stays as it is). Each is known from its own byte
// and its neighbours', so the text is read sixteen bytes at a time, in any
// order.
bool IsLoneBreak(std::string_view text, std::size_t k) {
    if (text[k] == '\r') return k + 1 == text.size() || text[k + 1] != '\n';
    return text[k] == '\n' && (k == 0 || text[k - 1] != '\r');
}

#if defined(__SSE2__)
// The lone breaks among the 16 bytes at `k`, one bit each (the bytes just
// before and after the 16 are read too, where the text has them).
inline unsigned LoneBreaks16(std::string_view text, std::size_t k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    const auto cr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
    const auto lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
    if ((cr | lf) == 0) return 0;
    const unsigned lfAfter = (lf >> 1) | (k + 16 < text.size() && text[k + 16] == '\n' ? 0x8000u : 0u);
    const unsigned crBefore = ((cr << 1) & 0xFFFFu) | (k > 0 && text[k - 1] == '\r' ? 1u : 0u);
    return (cr & ~lfAfter) | (lf & ~crBefore);
}
#endif

}  // namespace

void TMemoText::SetText(std::string text) {
    const std::string_view t = text;
    std::size_t k = 0, lone = 0;
#if defined(__SSE2__)
    for (; k + 16 <= t.size(); k += 16)
        for (unsigned breaks = LoneBreaks16(t, k); breaks != 0; breaks &= breaks - 1) ++lone;
#endif
    for (; k < t.size(); ++k) lone += IsLoneBreak(t, k);
    // The text is made once in its own size, or kept as it is when no
    // break changes (a file on one line, or with CR LF already).
    if (lone == 0) {
        text_ = std::move(text);
        return;
    }
    // Room for one more block: the sixteen-byte copies may write past
    // what they keep.
    std::string out(t.size() + lone + 16, '\0');
    char* to = out.data();
    k = 0;
#if defined(__SSE2__)
    // Each block is copied whole and then, from each lone break on, again
    // behind the CR LF that takes the break's place; a copy reads sixteen
    // bytes from wherever in the block it starts, so only while the text
    // holds 31 more.
    for (; k + 32 <= t.size(); k += 16) {
        std::size_t from = k;
        for (unsigned breaks = LoneBreaks16(t, k); breaks != 0; breaks &= breaks - 1) {
            const std::size_t at = k + static_cast<std::size_t>(__builtin_ctz(breaks));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + from)));
            to += at - from;
            *to++ = '\r';
            *to++ = '\n';
            from = at + 1;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + from)));
        to += k + 16 - from;
    }
#endif
    for (; k < t.size(); ++k) {
        if (IsLoneBreak(t, k)) {
            *to++ = '\r';
            *to++ = '\n';
        } else {
            *to++ = t[k];
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    text_ = std::move(out);
}

namespace {

// The code after the first "<mod>" of a canonical text, the name spelt
// exactly, else in any letter case, as the readers find a field
// (framework::FindField); false when it has none.
bool CodeAfterMod(std::string_view markup, std::string& code) {
    std::size_t opening, closing;
    framework::FindField(markup, "mod", 0, markup.size(), opening, closing);
    if (opening == std::string_view::npos) return false;
    code = rtl::Copy(markup, static_cast<int>(opening) + 6, 2);
    return true;
}

// How many times `c`, a character that is rare in the text, stands in it.
std::size_t CountOf(std::string_view text, char c) {
    std::size_t count = 0;
    for (std::size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, at + 1)) ++count;
    return count;
}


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
        const auto open = std::find_if_not(rest.begin(), rest.end(), framework::IsXmlBlank) - rest.begin();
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
    // instruction or a CDATA section is none, <mod >55</mod > is one. A text
    // that is not well formed has no markup.
    std::string code;
    try {
        if (CodeAfterMod(framework::CanonicalXmlOfText(text), code)) return code;
    } catch (const framework::EDamagedXml&) {
    }
    return rtl::Copy(text, 5, 2);
}

std::string ModelCodeOf(const framework::TXmlFile& file, std::string_view memoText) {
    std::string code;
    if (MemoMarkupIsTheFiles(file, memoText)) {
        if (!CodeAfterMod(file.Text(), code)) return rtl::Copy(memoText, 5, 2);
        if (IsPlainCode(code)) return code;
    }
    try {
        if (CodeAfterMod(framework::CanonicalXmlOfText(memoText), code)) return code;
    } catch (const framework::EDamagedXml&) {
        // The file is well formed, its decoded text not (a byte-order mark
        // between two documents becomes "?"): the file's markup stands for
        // it.
        if (CodeAfterMod(file.Text(), code)) return code;
    }
    return rtl::Copy(memoText, 5, 2);
}

}  // namespace app
