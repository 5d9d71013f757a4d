#include "report/PdfFile.h"

#include <charconv>
#include <cmath>

namespace report::pdf {

namespace {

QByteArray Deflate(const QByteArray& data)
{
    // qCompress puts the length before the zlib stream a PDF wants.
    return qCompress(data, 1).mid(4);
}

}  // namespace

void AppendNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value))
        value = 0;
    const double rounded = std::round(value * 1000) / 1000;
    char buffer[40];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 3);
    if (error != std::errc())
        end = buffer + 1, buffer[0] = '0';
    while (end > buffer && end[-1] == '0')
        --end;
    if (end > buffer && end[-1] == '.')
        --end;
    out.append(buffer, end - buffer);
}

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
    for (const QChar c : text)
        AppendHex4(out, c.unicode());
    out.append('>');
    return out;
}

PdfFile::PdfFile()
{
    out_.reserve(1 << 16);
    out_.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::Reserve()
{
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
}

void PdfFile::Object(int id, const QByteArray& body)
{
    Begin(id);
    out_.append(body);
    out_.append("\nendobj\n");
}

void PdfFile::Stream(int id, QByteArray dictionary, const QByteArray& data, bool compress)
{
    compress = compress && !data.isEmpty();
    const QByteArray bytes = compress ? Deflate(data) : data;
    if (compress)
        dictionary += " /Filter /FlateDecode";
    Begin(id);
    out_.append("<< ");
    out_.append(dictionary);
    out_.append(" /Length ");
    out_.append(QByteArray::number(bytes.size()));
    out_.append(" >>\nstream\n");
    out_.append(bytes);
    out_.append("\nendstream\nendobj\n");
}

QByteArray PdfFile::Finish(int catalog, int info)
{
    const qsizetype xref = out_.size();
    out_.append("xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    for (const qint64 offset : offsets_)
        out_.append(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    out_.append("trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " + Ref(catalog) +
                " /Info " + Ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    return std::move(out_);
}

void PdfFile::Begin(int id)
{
    offsets_[static_cast<std::size_t>(id - 1)] = out_.size();
    out_.append(QByteArray::number(id) + " 0 obj\n");
}

}  // namespace report::pdf
