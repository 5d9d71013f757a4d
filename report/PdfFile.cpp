/*
 * Writes PDF syntax into byte buffers. Ops is a growing character buffer of operators whose
 * numbers are formatted by hand. PdfFile appends numbered objects to one byte array and records
 * where each one starts. It deflates streams with one libdeflate compressor that it keeps. Object
 * numbers must be taken with Reserve, each written once with Object or Stream, and then Finish
 * called once to add the cross-reference table and trailer.
 */
#include "report/PdfFile.h"

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

namespace report::pdf {

namespace {

// libdeflate's level 1 writes these streams about twice as fast as zlib's
// fastest level, and smaller.
constexpr int kDeflateLevel = 1;

}  // namespace

Ops& Ops::operator<<(double value)
{
    // Thousandths, rounded half away from zero; the digits by integer
    // arithmetic.
    const double thousandths = std::isfinite(value) ? std::round(value * 1000) : 0.0;
    // From 1e15 thousandths up, the integer path is skipped and the value is written whole through
    // to_chars; if that conversion fails, only the blank is written.
    if (std::abs(thousandths) >= 1e15) {
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, thousandths / 1000,
                                                std::chars_format::fixed, 0);
        return *this << std::string_view(buffer, error == std::errc() ? end - buffer : 0) << " ";
    }
    const auto scaled = static_cast<long long>(thousandths);
    // Negating in unsigned arithmetic keeps the most negative value from overflowing.
    const unsigned long long magnitude = scaled < 0 ? 0ull - static_cast<unsigned long long>(scaled)
                                                    : static_cast<unsigned long long>(scaled);
    // For -2.5: thousandths -2500, magnitude 2500, whole part 2, decimals 500, which gives "-2.5
    // ". For 3.04: decimals 40 give ".0", then "4", and the final zero is dropped, which gives
    // "3.04 ".
    auto decimals = static_cast<unsigned>(magnitude % 1000);
    // 24 bytes hold the sign, the whole digits, a point, three decimals and the blank for any
    // magnitude that reaches this path.
    char* at = WriteWhole(Room(24), scaled < 0, magnitude / 1000);
    if (decimals != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + decimals / 100);
        decimals %= 100;
        if (decimals != 0) {
            *at++ = static_cast<char>('0' + decimals / 10);
            if (decimals % 10 != 0)
                *at++ = static_cast<char>('0' + decimals % 10);
        }
    }
    *at++ = ' ';
    Wrote(at);
    return *this;
}

Ops& Ops::operator<<(int value)
{
    const auto magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    char* at = WriteWhole(Room(24), value < 0, magnitude);
    *at++ = ' ';
    Wrote(at);
    return *this;
}

char* Ops::WriteWhole(char* at, bool negative, unsigned long long magnitude)
{
    if (negative)
        *at++ = '-';
    // The digits are counted first, so they can be written backwards from their end: 507 has 3
    // digits, written 7, 0, 5.
    int digits = 1;
    for (unsigned long long rest = magnitude / 10; rest != 0; rest /= 10)
        ++digits;
    at += digits;
    char* digit = at;
    do {
        *--digit = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return at;
}

void Ops::Grow(std::size_t count)
{
    // The buffer at least doubles, always fits the request and starts at 4096 bytes, so repeated
    // appends rarely reallocate.
    buffer_.resize(std::max({buffer_.size() * 2, used_ + count, std::size_t{4096}}));
}

// Only the low 16 bits of the code are written.
void AppendHex4(QByteArray& out, quint32 code)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.append(kDigits[(code >> 12) & 0xF]);
    out.append(kDigits[(code >> 8) & 0xF]);
    out.append(kDigits[(code >> 4) & 0xF]);
    out.append(kDigits[code & 0xF]);
}

QByteArray TextString(const QString& text)
{
    QByteArray out("<FEFF");
    out.reserve(6 + 4 * text.size());
    // Each UTF-16 unit becomes four hex digits; a character outside the basic plane passes as its
    // two surrogate units.
    for (const QChar c : text)
        AppendHex4(out, c.unicode());
    out.append('>');
    return out;
}

PdfFile::PdfFile() : compressor_(libdeflate_alloc_compressor(kDeflateLevel))
{
    // Failing to get a compressor throws bad_alloc, so a constructed file always has one.
    if (!compressor_)
        throw std::bad_alloc();
    out_.reserve(1 << 16);
    out_.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() = default;

void PdfFile::FreeCompressor::operator()(libdeflate_compressor* compressor) const
{
    libdeflate_free_compressor(compressor);
}

int PdfFile::Reserve()
{
    // Numbers start at 1: the n-th reserved number is n and uses slot n - 1, which holds -1 until
    // Begin records its offset.
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
}

void PdfFile::Object(int id, QByteArrayView body)
{
    Begin(id);
    out_.append(body);
    out_.append("\nendobj\n");
}

void PdfFile::Stream(int id, QByteArrayView dictionary, QByteArrayView data, bool compress)
{
    // Empty data is never compressed, so such a stream gets no Filter entry.
    compress = compress && !data.isEmpty();
    QByteArrayView bytes = data;
    if (compress) {
        // The scratch buffer is sized to libdeflate's bound for this input and reused, so the
        // compressed bytes are only valid until the next Stream.
        deflated_.resize(libdeflate_zlib_compress_bound(compressor_.get(), static_cast<std::size_t>(data.size())));
        const std::size_t size = libdeflate_zlib_compress(compressor_.get(), data.data(),
                                                          static_cast<std::size_t>(data.size()), deflated_.data(),
                                                          deflated_.size());
        bytes = QByteArrayView(deflated_.data(), static_cast<qsizetype>(size));
    }
    Begin(id);
    out_.append("<< ");
    out_.append(dictionary);
    if (compress)
        out_.append(dictionary.isEmpty() ? "/Filter /FlateDecode" : " /Filter /FlateDecode");
    out_.append(" /Length ");
    out_.append(QByteArray::number(bytes.size()));
    out_.append(" >>\nstream\n");
    out_.append(bytes);
    out_.append("\nendstream\nendobj\n");
}

QByteArray PdfFile::Finish(int catalog, int info)
{
    const qsizetype xref = out_.size();
    // Entry 0 is the head of the free list, then one line per reserved number in order, each
    // offset padded to ten digits; the count is therefore the number of reserved objects plus 1.
    out_.append("xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    for (const qint64 offset : offsets_)
        out_.append(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    out_.append("trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " + Ref(catalog) +
                " /Info " + Ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    // The output is moved out, so Finish gives the file once and leaves the object empty.
    return std::move(out_);
}

void PdfFile::Begin(int id)
{
    // The offset recorded is where the "id 0 obj" header begins, as the cross-reference table
    // needs.
    offsets_[static_cast<std::size_t>(id - 1)] = out_.size();
    out_.append(QByteArray::number(id) + " 0 obj\n");
}

}  // namespace report::pdf
