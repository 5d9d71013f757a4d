#pragma once
// Read -> write -> read -> write through a document component's collection,
// for the writers' round-trip tests: a document that loads must be written
// the same way every time.
#include <exception>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/TimeZone.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace vxtest {

// The two writes of one text, with the alerts of each.
struct RoundTripTexts {
    std::string first, second;
    std::string firstAlerts, secondAlerts;
};

// Loads `text` into a fresh component of type `Component` (NF-e or CT-e),
// writes every document, loads what was written into another fresh component
// and writes it again. Both components write with the offset "-03:00"; the
// process-wide time zone they set is restored afterwards.
template <class Component>
RoundTripTexts WriteTwice(const std::string& text) {
    struct Restore {
        framework::TTimeZoneConf saved = framework::SharedTimeZoneSettings();
        ~Restore() { framework::SharedTimeZoneSettings().Assign(saved); }
    } restore;
    const auto writeAll = [](const std::string& source, std::string& xml, std::string& alerts) {
        Component component;
        framework::TTimeZoneConf& zone = component.Configuracoes().WebServices().TimeZoneConf;
        zone.SetModoDeteccao(framework::TTimeZoneModoDeteccao::tzManual);
        zone.SetTimeZoneStr("-03:00");
        component.Documents().LoadDocumentsFromText(source);
        for (int i = 0; i < component.Documents().Count(); ++i) {
            auto& item = component.Documents().ItemAt(i);
            xml += item.BuildDocumentXml();
            alerts += item.AlertText;
        }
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

// Every regression input of the fuzz target is a fixed point: its first
// write is not empty and the second is the same text (a value is read as
// the XML holds it, and written back escaped as it was).
template <class Component>
void ExpectEveryInputIsAFixedPoint(const std::string& target) {
    const std::vector<std::string> files = RegressionInputs(target);
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const RoundTripTexts texts = WriteTwice<Component>(rtl::ReadFileBytes(file));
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
