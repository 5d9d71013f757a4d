#pragma once
// Read -> write -> read -> write through a document component's collection,
// for the writers' round-trip tests: a document that loads must be written
// the same way every time.
#include <exception>
#include <string>

#include <gtest/gtest.h>

#include "framework/TimeZone.h"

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

}  // namespace vxtest
