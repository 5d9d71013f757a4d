#pragma once
// An NFC-e consultation address of exactly 400 characters, the text a
// receipt's QR code carries; shared by the QR-code tests and benchmark.
#include <string>

namespace nfe_print_test {

inline std::string NfceAddress() {
    std::string url =
        "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?chNFe=43150612345678000190650010000001231000001238"
        "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=323031352d30362d31305431353a33303a31352d30333a3030"
        "&vNF=1234.56&vICMS=222.22&digVal=6e47474e6f4a6f4f3943566f6f6e4d68374e6c4e2b5a6b513d"
        "&cIdToken=000001&cHashQRCode=";
    const std::string hex = "0123456789ABCDEF";
    for (size_t i = 0; url.size() < 400; ++i) url += hex[(i * 7) % 16];
    return url;
}

}  // namespace nfe_print_test
