#include "nfe/NFeServices.h"

#include <iterator>

#include "rtl/Strings.h"

namespace nfe {
namespace {

// Name and message schema of each service kind, at the kind's position.
struct ServiceRow {
    std::string_view name;
    TSchemaNFe schema;
};

constexpr ServiceRow kServices[] = {
    {"NfeRecepcao", TSchemaNFe::schNfe},                    // 0
    {"NfeRetRecepcao", TSchemaNFe::schconsReciNFe},         // 1
    {"NfeCancelamento", TSchemaNFe::schcancNFe},            // 2
    {"NfeInutilizacao", TSchemaNFe::schInutNFe},            // 3
    {"NfeConsultaProtocolo", TSchemaNFe::schconsSitNFe},    // 4
    {"NfeStatusServico", TSchemaNFe::schconsStatServ},      // 5
    {"NfeConsultaCadastro", TSchemaNFe::schconsCad},        // 6
    {"RecepcaoEvento", TSchemaNFe::schenvEvento},           // 7
    {"RecepcaoEvento", TSchemaNFe::schenvEvento},           // 8
    {"RecepcaoEvento", TSchemaNFe::schenvEvento},           // 9
    {"NfeConsultaDest", TSchemaNFe::schconsNFeDest},        // 10
    {"NfeDownloadNF", TSchemaNFe::schdownloadNFe},          // 11
    {"NfeAutorizacao", TSchemaNFe::schNfe},                 // 12
    {"NfeRetAutorizacao", TSchemaNFe::schretEnviNFe},       // 13
    {"AdministrarCSCNFCe", TSchemaNFe::schadmCscNFCe},      // 14
    {"NFeDistribuicaoDFe", TSchemaNFe::schdistDFeInt},      // 15
    {"EventoEPEC", TSchemaNFe::scheventoEPEC},              // 16
};
static_assert(std::size(kServices) == kServiceNFeCount);

// The service names as a code table over the kinds.
constexpr auto kServiceRows = [] {
    struct {
        framework::CodeRow<int> rows[kServiceNFeCount];
    } table{};
    for (int kind = 0; kind < kServiceNFeCount; ++kind) table.rows[kind] = {kind, kServices[kind].name};
    return table;
}();

// The value names, at each value's position.
constexpr std::string_view kSchemaNames[] = {
    "schErro", "schNfe", "schcancNFe", "schInutNFe", "schEnvCCe", "schEnvEventoCancNFe",
    "schEnvConfRecebto", "schEnvEPEC", "schresNFe", "schresEvento", "schprocNFe",
    "schprocEventoNFe", "schconsReciNFe", "schconsSitNFe", "schconsStatServ", "schconsCad",
    "schenvEvento", "schconsNFeDest", "schdownloadNFe", "schretEnviNFe", "schadmCscNFCe",
    "schdistDFeInt", "scheventoEPEC",
};
static_assert(std::size(kSchemaNames) == static_cast<std::size_t>(TSchemaNFe::scheventoEPEC) + 1);

bool IsServiceKind(int kind) { return kind >= 0 && kind < kServiceNFeCount; }

}  // namespace

std::string EncodeServiceNFe(int kind) {
    return framework::LookupTextByValue(kind, kServiceRows.rows);
}

int DecodeServiceNFe(std::string_view name, bool& ok) {
    return framework::LookupValueByText(name, kServiceRows.rows, ok);
}

TSchemaNFe ServiceSchemaNFe(int kind) {
    return IsServiceKind(kind) ? kServices[kind].schema : TSchemaNFe::schErro;
}

std::string SchemaNFeName(TSchemaNFe value) {
    const auto index = static_cast<std::size_t>(value);
    if (index >= std::size(kSchemaNames)) return std::string();
    return std::string(kSchemaNames[index].substr(3));
}

TSchemaNFe DecodeSchemaNFe(std::string_view text) {
    std::string name(text.substr(0, text.find('_')));
    if (!rtl::StartsWith(name, "sch")) name.insert(0, "sch");
    for (std::size_t i = 0; i < std::size(kSchemaNames); ++i)
        if (rtl::SameText(name, kSchemaNames[i])) return static_cast<TSchemaNFe>(i);
    return static_cast<TSchemaNFe>(-1);
}

}  // namespace nfe
