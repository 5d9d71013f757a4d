/*
 * Builds one embedded PDF font for a GlyphTable's font, with subset codes given out in order of
 * first use. AddCode gives each new glyph the next two-byte code, and Encode writes a text as
 * those codes in a literal string. After all texts are encoded, Write emits a Type0 font with a
 * CIDFontType2 descendant and its widths, a descriptor, the subset TrueType program and a
 * ToUnicode map. Code 0 is held by glyph 0 from construction. ProgramOf parses each table's
 * TrueType program once and keeps it for the program's life.
 */
#include "report/PdfFont.h"

#include <algorithm>
#include <memory>

#include "report/GlyphTable.h"
#include "report/PdfFile.h"
#include "report/TrueTypeFont.h"

namespace report::pdf {

namespace {

// The embeddable form of a font's table, read once per program run.
const TrueTypeFont& ProgramOf(const GlyphTable& table)
{
    // Keyed by the table's address, which stays fixed because GlyphTable::Of keeps each table for
    // the program's life.
    static std::unordered_map<const GlyphTable*, std::unique_ptr<TrueTypeFont>> programs;  // GUI thread only
    auto& program = programs[&table];
    if (!program)
        program = std::make_unique<TrueTypeFont>(table.RawFont());
    return *program;
}

// The six capital letters that mark a subset, from the glyphs it holds.
QByteArray Tag(const std::vector<quint32>& glyphs)
{
    // Each subset glyph index is mixed into a 32-bit hash, so the same glyphs in the same order
    // always give the same tag.
    quint32 hash = 2166136261u;
    for (const quint32 glyph : glyphs)
        hash = (hash ^ glyph) * 16777619u;
    QByteArray tag;
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag.append(static_cast<char>('A' + hash % 26));
    return tag;
}

}  // namespace

PdfFont::PdfFont(GlyphTable& table, QByteArray name)
    : table_(table), program_(ProgramOf(table)), name_(std::move(name)), glyphs_{0}, characters_{0}
{
    subsetIndex_.emplace(0, 0);
    // Every Latin slot starts as kUnknown until AddCode gives it a code.
    latin_.fill(kUnknown);
}

void PdfFont::Encode(const QString& text, Ops& out)
{
    // A literal string of bytes: only its delimiters, the backslash and a
    // carriage return (which a reader would take for a line end) are escaped.
    char* at = out.Room(2 + 4 * static_cast<std::size_t>(text.size()));
    *at++ = '(';
    for (const QChar c : text) {
        const quint32 code = CodeOf(c.unicode());
        // High byte first, as the two-byte codes are read: code 0x0128 gives byte 0x01 then 0x28,
        // and 0x28 is '(' so it is escaped.
        for (const auto byte : {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}) {
            switch (byte) {
            case '(': case ')': case '\\': *at++ = '\\'; *at++ = byte; break;
            case '\r': *at++ = '\\'; *at++ = 'r'; break;
            default: *at++ = byte; break;
            }
        }
    }
    *at++ = ')';
    out.Wrote(at);
}

quint32 PdfFont::AddCode(char16_t c)
{
    // For characters past the Latin array, a code already given is returned from others_ without
    // touching the glyph table.
    if (c >= latin_.size()) {
        if (const auto it = others_.find(c); it != others_.end())
            return it->second;
    }
    const quint32 glyph = table_.GlyphOf(QChar(c)).index;
    // A glyph already in the subset keeps its code: two characters the font lacks both map to
    // glyph 0 and so to code 0, and only the first character to reach a glyph is recorded in
    // characters_.
    auto [it, added] = subsetIndex_.emplace(glyph, static_cast<quint32>(glyphs_.size()));
    if (added) {
        glyphs_.push_back(glyph);
        characters_.push_back(c);
    }
    if (c < latin_.size())
        latin_[c] = it->second;
    else
        others_.emplace(c, it->second);
    return it->second;
}

void PdfFont::Write(PdfFile& file, int fontObject) const
{
    // Subset gets a copy of the glyph list, and the tag and widths below read that same copy after
    // the call.
    std::vector<quint32> glyphs = glyphs_;
    const QByteArray program = program_.Subset(glyphs);
    // Font units become thousandths of an em: with 2048 units per em, an advance of 1229 is
    // written as 600.098.
    const double toThousandths = 1000.0 / program_.UnitsPerEm();
    const QByteArray baseName = Tag(glyphs) + '+' + QByteArray::fromStdString(program_.PostScriptName());

    // The four objects get their numbers first, so the font objects can refer to them before they
    // are written.
    const int descendant = file.Reserve();
    const int descriptor = file.Reserve();
    const int fontFile = file.Reserve();
    const int toUnicode = file.Reserve();
    file.Object(fontObject, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseName +
                                " /Encoding /Identity-H /DescendantFonts [" + Ref(descendant) +
                                "] /ToUnicode " + Ref(toUnicode) + " >>");
    Ops widths;
    // One width per subset code in code order, starting at code 0.
    widths << "[0 [";
    for (const quint32 glyph : glyphs)
        widths << program_.AdvanceOf(glyph) * toThousandths;
    widths << "]]";
    file.Object(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseName +
                                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                " /FontDescriptor " + Ref(descriptor) + " /CIDToGIDMap /Identity /DW 0 /W " +
                                widths.ToByteArray() + " >>");
    const QRect box = program_.BoundingBox();
    Ops descriptorBody;
    // Flag 4 marks a symbolic font, 1 a fixed pitch and 64 an italic; they are passed as a double
    // so they go through the number formatter and get its trailing blank.
    descriptorBody << "<< /Type /FontDescriptor /FontName /" << baseName << " /Flags "
                   << double(4 | (program_.FixedPitch() ? 1 : 0) | (program_.ItalicAngle() != 0 ? 64 : 0))
                   << "/FontBBox [" << box.left() * toThousandths << box.top() * toThousandths
                   << box.right() * toThousandths << box.bottom() * toThousandths << "] /ItalicAngle "
                   << program_.ItalicAngle() << "/Ascent " << program_.Ascent() * toThousandths << "/Descent "
                   << program_.Descent() * toThousandths << "/CapHeight " << program_.CapHeight() * toThousandths
                   << "/StemV 80 /FontFile2 " << Ref(fontFile) << " >>";
    file.Object(descriptor, descriptorBody.View());
    // Length1 is the length of the program before compression.
    file.Stream(fontFile, "/Length1 " + QByteArray::number(program.size()), program);
    file.Stream(toUnicode, QByteArray(), ToUnicodeMap());
}

QByteArray PdfFont::ToUnicodeMap() const
{
    QByteArray map(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    // Subset glyph 0, the missing glyph, stands for no character.
    for (std::size_t start = 1; start < characters_.size(); start += 100) {
        // Codes go in blocks of at most 100: with 250 characters, codes 1–100, 101–200 and
        // 201–249.
        const std::size_t end = std::min(characters_.size(), start + 100);
        map += QByteArray::number(static_cast<qulonglong>(end - start)) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            map += '<';
            AppendHex4(map, static_cast<quint32>(i));
            map += "> <";
            // Each subset code maps back to the first character that brought its glyph in.
            AppendHex4(map, characters_[i]);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

}  // namespace report::pdf
