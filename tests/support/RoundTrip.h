#pragma once
// Read -> write -> read -> write through a document component's collection,
// for the writers' round-trip tests: a document that loads must be written
// the same way every time.
#include <exception>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/codes/TimeZone.h"
#include "framework/xml/CanonicalXml.h"
#include "fuzz/Spellings.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace vxtest {

// The two writes of one text, with the alerts of each.
struct RoundTripTexts {
    std::string first, second;
    std::string firstAlerts, secondAlerts;
};

// Loads `text` into a fresh component of type `Component` (NF-e or CT-e) and
// writes each of its documents, with the offset "-03:00"; the alerts of the
// writes are added to `alerts`. The process-wide time zone the component sets
// is restored afterwards. A failing read or write throws.
template <class Component>
std::vector<std::string> WriteEachDocument(const std::string& text, std::string* alerts = nullptr) {
    struct Restore {
        framework::TTimeZoneConf saved = framework::SharedTimeZoneSettings();
        ~Restore() { framework::SharedTimeZoneSettings().Assign(saved); }
    } restore;
    Component component;
    framework::TTimeZoneConf& zone = component.Configuracoes().WebServices().TimeZoneConf;
    zone.SetModoDeteccao(framework::TTimeZoneModoDeteccao::tzManual);
    zone.SetTimeZoneStr("-03:00");
    component.Documents().LoadDocumentsFromText(text);
    std::vector<std::string> written;
    for (int i = 0; i < component.Documents().Count(); ++i) {
        auto& item = component.Documents().ItemAt(i);
        written.push_back(item.BuildDocumentXml());
        if (alerts) *alerts += item.AlertText;
    }
    return written;
}

// How many documents a fresh component loads from a text it refuses (0),
// the failure being a damaged file's.
template <class Component>
std::size_t WriteEachDocumentOrNone(const std::string& text) {
    Component component;
    EXPECT_THROW(component.Documents().LoadDocumentsFromText(text), framework::EDamagedXml);
    return static_cast<std::size_t>(component.Documents().Count());
}

// Loads `text`, writes every document, loads what was written and writes it
// again (WriteEachDocument, twice).
template <class Component>
RoundTripTexts WriteTwice(const std::string& text) {
    const auto writeAll = [](const std::string& source, std::string& xml, std::string& alerts) {
        for (const std::string& written : WriteEachDocument<Component>(source, &alerts)) xml += written;
    };
    RoundTripTexts texts;
    try {
        writeAll(text, texts.first, texts.firstAlerts);
        writeAll(texts.first, texts.second, texts.secondAlerts);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "read or write failed: " << e.what();
    }
    return texts;
}

// Where two texts first differ, with some text around it on each side.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "at " + std::to_string(at) + "\nexpected: ..." + expected.substr(from, 240) + "\nactual:   ..." +
           actual.substr(from, 240);
}

// Each file, written in every spelling of vxfuzz::kEverySpelling, loads into
// the same documents as the file itself: `write` (the file's text → what the
// writer writes of each document it holds) gives the same texts.
template <class Write>
void ExpectEverySpellingReadsTheSame(const std::vector<std::string>& files, Write write) {
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = rtl::ReadFileBytes(file);
        const std::vector<std::string> expected = write(bytes);
        ASSERT_FALSE(expected.empty());
        for (const vxfuzz::NamedSpelling& spelling : vxfuzz::kEverySpelling) {
            SCOPED_TRACE(spelling.name);
            const std::string respelled = vxfuzz::Respell(bytes, spelling.spelling);
            ASSERT_FALSE(respelled.empty()) << "not well-formed";
            ASSERT_NE(respelled, bytes);
            std::vector<std::string> written;
            try {
                written = write(respelled);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the file in this spelling does not load: " << e.what();
                continue;
            }
            if (written.size() != expected.size()) {
                ADD_FAILURE() << written.size() << " documents instead of " << expected.size();
                continue;
            }
            for (std::size_t i = 0; i < written.size(); ++i)
                EXPECT_TRUE(written[i] == expected[i]) << "document " << i << " differs "
                                                       << FirstDifference(expected[i], written[i]);
        }
    }
}

// Every regression input of the fuzz target is a fixed point: its first
// write is not empty and the second is the same text (a value is read as
// the XML holds it, and written back escaped as it was).
template <class Component>
void ExpectEveryInputIsAFixedPoint(const std::string& target) {
    const std::vector<std::string> files = RegressionInputs(target);
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = rtl::ReadFileBytes(file);
        // An input that is not well formed is refused whole: nothing to
        // write.
        try {
            framework::CanonicalXmlOfBytes(bytes);
        } catch (const framework::EDamagedXml&) {
            EXPECT_EQ(WriteEachDocumentOrNone<Component>(bytes), 0u);
            continue;
        }
        const RoundTripTexts texts = WriteTwice<Component>(bytes);
        EXPECT_FALSE(texts.first.empty());
        EXPECT_EQ(texts.first, texts.second);
    }
}

// What the first write of one regression input shows besides being a fixed
// point.
struct WrittenCase {
    const char* file;
    std::vector<std::string> written;  // texts the output holds
    std::vector<std::string> absent;   // texts it does not hold
    std::string alert;                 // a text of one alert line; "" for none expected
};

template <class Component>
void ExpectWrittenAsTheCasesSay(const std::string& target, std::span<const WrittenCase> cases) {
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.file);
        const RoundTripTexts texts = WriteTwice<Component>(rtl::ReadFileBytes(RegressionFolder(target) + c.file));
        for (const std::string& text : c.written) EXPECT_NE(texts.first.find(text), std::string::npos) << text;
        for (const std::string& text : c.absent) EXPECT_EQ(texts.first.find(text), std::string::npos) << text;
        if (c.alert.empty()) EXPECT_EQ(texts.firstAlerts, "");
        else EXPECT_NE(texts.firstAlerts.find(c.alert), std::string::npos) << texts.firstAlerts;
    }
}

}  // namespace vxtest
