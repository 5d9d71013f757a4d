// A file read once for several kinds of document (framework::TXmlFile) cuts
// each kind's documents as that kind's own reading of the file does.
#include <gtest/gtest.h>

#include <string>

#include "framework/documents/DocumentPieces.h"
#include "framework/xml/CanonicalXml.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace framework {
namespace {

constexpr DocumentTags kNFe = {"<NFe", "</NFe>", "</nfeProc>", "</procNFe>"};
constexpr DocumentTags kCTe = {"<CTe", "</CTe>", "</cteProc>", "</procCTe>"};
constexpr DocumentTags kOther = {"<X", "</X>", "</xProc>", "</procX>"};

void ExpectSameDocuments(const TFileDocuments& expected, const TFileDocuments& actual, const std::string& name) {
    EXPECT_EQ(actual.text->bytes, expected.text->bytes) << name;
    ASSERT_EQ(actual.pieces.size(), expected.pieces.size()) << name;
    for (std::size_t i = 0; i < expected.pieces.size(); ++i) {
        EXPECT_EQ(actual.pieces[i].begin, expected.pieces[i].begin) << name << " #" << i;
        EXPECT_EQ(actual.pieces[i].end, expected.pieces[i].end) << name << " #" << i;
        EXPECT_EQ(actual.pieces[i].sourceXml, expected.pieces[i].sourceXml) << name << " #" << i;
    }
}

TEST(XmlFile, EachKindCutsWhatItsOwnReadingCuts) {
    const std::string nfe = "<nfeProc><NFe><infNFe Id=\"NFe1\"/></NFe><protNFe/></nfeProc>";
    const std::string cte = "<cteProc>\n<CTe><infCte Id=\"CTe2\"/></CTe><protCTe/></cteProc>";
    const std::string cases[] = {
        nfe,
        cte,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nfe + "\n" + cte + "<NFe>\xC3\xA9</NFe >",
        "\xEF\xBB\xBF" + cte + "<procNFe><NFe/></procNFe><!--</CTe>--><X></X>",
        "<a>\xE9<NFe><CTe></CTe></NFe></a>",
    };
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "arquivo.xml";
    for (const std::string& bytes : cases) {
        rtl::WriteFileBytes(path, bytes);
        const TXmlFile file(path, {kNFe, kCTe});
        EXPECT_EQ(file.Path(), path);
        EXPECT_EQ(file.Bytes(), bytes);
        const TFileDocuments nfeDocuments = file.Documents(kNFe), cteDocuments = file.Documents(kCTe);
        ExpectSameDocuments(ReadFileDocuments(std::string_view(bytes), kNFe), nfeDocuments, bytes + " NF-e");
        ExpectSameDocuments(ReadFileDocuments(std::string_view(bytes), kCTe), cteDocuments, bytes + " CT-e");
        EXPECT_EQ(nfeDocuments.text, cteDocuments.text) << "one text for both kinds";
        // A kind the file was not read for makes its own pass.
        ExpectSameDocuments(ReadFileDocuments(std::string_view(bytes), kOther), file.Documents(kOther), bytes + " X");
        ExpectSameDocuments(ReadFileDocuments(std::string_view(bytes), kCTe),
                            TXmlFile(path, {kNFe}).Documents(kCTe), bytes + " CT-e, lido para NF-e");
    }
}

// A file that is not well formed is refused whole, by every road.
TEST(XmlFile, ADamagedFileIsRefused) {
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "arquivo.xml";
    for (const std::string bytes : {"<a>\xE9<NFe></CTe></NFe></a>", "<NFe></NFe><CTe", ""}) {
        rtl::WriteFileBytes(path, bytes);
        // The window's file keeps its bytes to show, and what is wrong.
        const TXmlFile file(path, {kNFe, kCTe});
        EXPECT_EQ(file.Bytes(), bytes);
        ASSERT_NE(file.Damage(), nullptr) << bytes;
        EXPECT_THROW(file.Documents(kNFe), EDamagedXml) << bytes;
        EXPECT_THROW(file.Documents(kOther), EDamagedXml) << bytes;
        EXPECT_THROW(ReadFileDocuments(std::string_view(bytes), kNFe), EDamagedXml) << bytes;
        EXPECT_THROW(ReadFileDocuments(std::string(bytes), kCTe), EDamagedXml) << bytes;
    }
}

// A UTF-16 file is read as the same text in UTF-8: its documents' source
// texts are UTF-8 with our declaration.
TEST(XmlFile, AUtf16FileReadsAsItsUtf8) {
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><nfeProc><NFe><infNFe Id=\"NFe1\"><x>\xC3\xA9</x></infNFe>"
                             "</NFe></nfeProc>";
    std::string utf16 = "\xFF\xFE";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // The two bytes of "é" are one character in UTF-16.
        if (b == 0xC3) continue;
        utf16 += b == 0xA9 ? '\xE9' : c;
        utf16 += '\0';
    }
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "arquivo.xml";
    rtl::WriteFileBytes(path, utf16);
    const TXmlFile file(path, {kNFe, kCTe});
    EXPECT_EQ(file.Bytes(), "\xEF\xBB\xBF" + utf8);
    const TFileDocuments documents = file.Documents(kNFe);
    EXPECT_EQ(documents.text->bytes, "<nfeProc><NFe><infNFe Id=\"NFe1\"><x>\xE9</x></infNFe></NFe></nfeProc>");
    ASSERT_EQ(documents.pieces.size(), 1u);
    EXPECT_EQ(documents.pieces[0].sourceXml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8.substr(utf8.find("<nfeProc")));
    ExpectSameDocuments(ReadFileDocuments(std::string_view(utf16), kNFe), documents, "UTF-16");
}

TEST(XmlFile, ReadsNoFileThatCannotBeOpened) {
    vxtest::TempDir dir;
    EXPECT_THROW(TXmlFile(dir.Path() + "falta.xml", {kNFe}), rtl::EFOpenError);
}

}  // namespace
}  // namespace framework
