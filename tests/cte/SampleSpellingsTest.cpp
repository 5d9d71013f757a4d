// Every CT-e and CT-e OS of the sample corpus, written in the other
// spellings XML allows (blanks and line breaks in tags, single quotes, line
// breaks between tags), reads into the same documents as the file itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/CTeReader.h"
#include "cte/CTeWriter.h"
#include "cte/OrqaCTe.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

TEST(CTeSampleSpellings, EverySampleLoadsTheSameInEverySpelling) {
    VX_SKIP_WITHOUT_SHARED();
    vxtest::ExpectEverySpellingReadsTheSame(
        vxtest::SampleFiles("cte"), [](const std::string& text) { return vxtest::WriteEachDocument<TOrqaCTe>(text); });
}

// The collection does not cut a CT-e OS out of a file: its document is read
// by the reader itself, from the text an item's reader reads.
TEST(CTeSampleSpellings, TheCTeOSSampleReadsTheSameInEverySpelling) {
    VX_SKIP_WITHOUT_SHARED();
    vxtest::ExpectEverySpellingReadsTheSame(vxtest::SampleFiles("cteos"), [](const std::string& text) {
        TCTe document;
        TCTeR reader(document);
        reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(framework::DecodeXmlBytes(text)).text);
        reader.ReadXml();
        TCTeW writer(document);
        writer.BuildXml();
        return std::vector<std::string>{writer.Gerador.ArquivoFormatoXML};
    });
}

}  // namespace
}  // namespace cte
