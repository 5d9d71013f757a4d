#pragma once
// The syntax of a PDF file: numbers, strings, operator streams, and the file
// of numbered objects with its cross-reference table.
#include <QByteArray>
#include <QString>
#include <vector>

namespace report::pdf {

// Appends a number as PDF writes it: at most three decimals, no trailing
// zeros.
void AppendNumber(QByteArray& out, double value);

// A stream of PDF operators: numbers and words, each followed by a blank.
class Ops {
public:
    Ops& operator<<(int value) { return *this << static_cast<double>(value); }
    Ops& operator<<(double value)
    {
        AppendNumber(data_, value);
        data_.append(' ');
        return *this;
    }
    Ops& operator<<(const char* word)
    {
        data_.append(word);
        return *this;
    }
    Ops& operator<<(const QByteArray& bytes)
    {
        data_.append(bytes);
        return *this;
    }
    QByteArray& Data() { return data_; }

private:
    QByteArray data_;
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

    // A number for an object written later; every reserved number must be
    // written before Finish.
    int Reserve();

    void Object(int id, const QByteArray& body);

    // A stream object; `dictionary` holds its entries without the length.
    // Compressed streams are deflated at zlib's fastest level.
    void Stream(int id, QByteArray dictionary, const QByteArray& data, bool compress = true);

    // The whole file, with its cross-reference table and trailer.
    QByteArray Finish(int catalog, int info);

private:
    void Begin(int id);

    QByteArray out_;
    std::vector<qint64> offsets_;
};

}  // namespace report::pdf
