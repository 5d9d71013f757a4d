#pragma once
// The tax authorities' published service-address lists of the shared corpus
// (data/webservices), read for the tests that check the service-address
// books against them.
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
};

// Every non-empty address of the lists of one kind ("nfe" or "cte"), list by
// list (oldest layout first) in the lists' order; empty without the corpus.
std::vector<PublishedAddress> PublishedAddresses(const std::string& kind);

}  // namespace vxtest
