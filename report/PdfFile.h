#pragma once
// The syntax of a PDF file: numbers, strings, operator streams, and the file
// of numbered objects with its cross-reference table.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace report::pdf {

// A stream of PDF operators: numbers and words, each number followed by a
// blank. Numbers are written with at most three decimals, without trailing
// zeros.
class Ops {
public:
    Ops& operator<<(double value);
    Ops& operator<<(int value);
    Ops& operator<<(std::string_view words)
    {
        std::memcpy(Room(words.size()), words.data(), words.size());
        used_ += words.size();
        return *this;
    }
    Ops& operator<<(const char* words) { return *this << std::string_view(words); }
    Ops& operator<<(const QByteArray& bytes) { return *this << std::string_view(bytes.data(), bytes.size()); }

    // Room for `count` more bytes, written through the pointer and then
    // counted with Wrote.
    char* Room(std::size_t count)
    {
        if (buffer_.size() - used_ < count)
            Grow(count);
        return buffer_.data() + used_;
    }
    void Wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

    void Clear() { used_ = 0; }
    QByteArrayView View() const { return {buffer_.data(), static_cast<qsizetype>(used_)}; }
    QByteArray ToByteArray() const { return View().toByteArray(); }

private:
    void Grow(std::size_t count);
    // Writes a whole number's sign and digits; the end of what it wrote.
    static char* WriteWhole(char* at, bool negative, unsigned long long magnitude);

    std::string buffer_;
    std::size_t used_ = 0;
};

// Appends a code as four upper-case hexadecimal digits.
void AppendHex4(QByteArray& out, quint32 code);

// A text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray TextString(const QString& text);

// A reference to an object.
inline QByteArray Ref(int object) { return QByteArray::number(object) + " 0 R"; }

// The file being written: numbered objects and the table of where each one
// starts.
class PdfFile {
public:
    PdfFile();
    ~PdfFile();

    // A number for an object written later; every reserved number must be
    // written before Finish.
    int Reserve();

    void Object(int id, QByteArrayView body);

    // A stream object; `dictionary` holds its entries without the length.
    // Compressed streams are deflated by libdeflate at a level that keeps
    // writing fast (see kDeflateLevel in PdfFile.cpp).
    void Stream(int id, QByteArrayView dictionary, QByteArrayView data, bool compress = true);

    // The whole file, with its cross-reference table and trailer.
    QByteArray Finish(int catalog, int info);

private:
    void Begin(int id);

    struct FreeCompressor {
        void operator()(libdeflate_compressor* compressor) const;
    };

    QByteArray out_;
    std::vector<qint64> offsets_;
    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor_;
    std::vector<char> deflated_;  // reused by every stream
};

}  // namespace report::pdf
