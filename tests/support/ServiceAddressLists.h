#pragma once
// The tax authorities' published service-address lists of the shared corpus
// (data/webservices), read for the tests that check the service-address
// books against them.
#include <functional>
#include <string>
#include <vector>

namespace vxtest {

struct PublishedAddress {
    std::string list;       // the list's file name, "cte-4.00-mod57.xml"
    std::string model;      // "NFe", "NFCe", "CTe" or "CTeOS", by the list's model code
    double layout = 0;      // the list's layout, 4.0
    std::string authority;  // the state or shared authority as the books name it ("SVC-AN")
    bool production = false;
    std::string service;    // the element's name as the list writes it
    std::string address;

    // The book's section: model_authority_P or _H.
    std::string Section() const { return model + "_" + authority + (production ? "_P" : "_H"); }
};

// Every non-empty address of the lists of one kind ("nfe" or "cte"), list by
// list (oldest layout first) in the lists' order; empty without the corpus.
std::vector<PublishedAddress> PublishedAddresses(const std::string& kind);
// The same as a service-address book should give them: each service renamed
// to the name the component looks up (`bookName`), and an authority's second
// address for one service and layout left out (the first is kept).
std::vector<PublishedAddress> ExpectedBookAddresses(
    const std::string& kind, const std::function<std::string(const std::string&)>& bookName);

}  // namespace vxtest
