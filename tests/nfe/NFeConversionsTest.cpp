// NF-e code tables, layout version rules, model names and service tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/NFeConversions.h"
#include "nfe/NFeServices.h"
#include "tests/support/EnumCodes.h"

namespace nfe {
namespace {

TEST(NFeConversions, EveryValueEncodesToItsCodeAndDecodesBack) {
    const vxtest::EnumCodes all[] = {
        VX_ENUM_CODES(TipoNFe, TzorTipoNFe, tnSaida, "0|1"),
        VX_ENUM_CODES(FinalidadeNFe, TzorFinalidadeNFe, fnDevolucao, "1|2|3|4"),
        VX_ENUM_CODES(ModeloDF, TzorModeloDF, moNFCe, "55|65"),
        VX_ENUM_CODES(TipoOperacao, TzorTipoOperacao, toOutros, "1|2|3|0"),
        VX_ENUM_CODES(CondicaoVeiculo, TzorCondicaoVeiculo, cvSemiAcabado, "1|2|3"),
        VX_ENUM_CODES(TipoArma, TzorTipoArma, taUsoRestrito, "0|1"),
        VX_ENUM_CODES(TpIntegra, TtpIntegra, tiPagNaoIntegrado, "|1|2"),
        VX_ENUM_CODES_ENCODE_ONLY(IndicadorNFe, TzorIndicadorNFe, inSemManifestacaoSemCiencia, "0|1|2"),
    };
    for (const vxtest::EnumCodes& e : all) vxtest::ExpectEveryValueEncodesToItsCodeAndDecodesBack(e);
}

TEST(NFeConversions, UnknownCodes) {
    bool ok = true;
    EXPECT_EQ(DecodeTipoOperacao("5", ok), TzorTipoOperacao::toVendaConcessionaria);
    EXPECT_FALSE(ok);
    ok = false;
    EXPECT_EQ(DecodeTipoOperacao("0", ok), TzorTipoOperacao::toOutros);
    EXPECT_TRUE(ok);
    ok = true;
    EXPECT_EQ(DecodeModeloDF("57", ok), TzorModeloDF::moNFe);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(DecodeTpIntegra("0", ok), TtpIntegra::tiNaoInformado);
    EXPECT_FALSE(ok);
    ok = false;
    EXPECT_EQ(DecodeTpIntegra("", ok), TtpIntegra::tiNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecodeFinalidadeNFe("5"), TzorFinalidadeNFe::fnNormal);
}

TEST(NFeConversions, ModelName) {
    EXPECT_EQ(ModeloDFName(TzorModeloDF::moNFe), "NFe");
    EXPECT_EQ(ModeloDFName(TzorModeloDF::moNFCe), "NFCe");
    EXPECT_EQ(ModeloDFName(static_cast<TzorModeloDF>(7)), "NFe");
}

TEST(NFeConversions, VersionFromNumber) {
    const std::pair<double, TzorVersaoDF> cases[] = {
        {1.10, TzorVersaoDF::ve200}, {2.0, TzorVersaoDF::ve200}, {2.99, TzorVersaoDF::ve200},
        {3.0, TzorVersaoDF::ve300},  {3.09, TzorVersaoDF::ve300}, {3.0999999999999996, TzorVersaoDF::ve300},
        {3.10, TzorVersaoDF::ve310}, {std::stod("3.10"), TzorVersaoDF::ve310},
        {4.0, TzorVersaoDF::ve310},  {0.0, TzorVersaoDF::ve200},
    };
    for (const auto& [number, version] : cases) {
        bool ok = false;
        EXPECT_EQ(VersaoDFFromNumber(number, ok), version) << number;
        EXPECT_TRUE(ok) << number;
    }
}

TEST(NFeConversions, VersionToNumber) {
    EXPECT_EQ(VersaoDFToNumber(TzorVersaoDF::ve200), 2.0);
    EXPECT_EQ(VersaoDFToNumber(TzorVersaoDF::ve300), 3.0);
    EXPECT_EQ(VersaoDFToNumber(TzorVersaoDF::ve310), 3.1);
    EXPECT_EQ(VersaoDFToNumber(static_cast<TzorVersaoDF>(3)), 0.0);
    for (TzorVersaoDF v : {TzorVersaoDF::ve200, TzorVersaoDF::ve300, TzorVersaoDF::ve310}) {
        bool ok = false;
        EXPECT_EQ(VersaoDFFromNumber(VersaoDFToNumber(v), ok), v);
    }
}

TEST(NFeServices, NamesAndSchemasOfEveryKind) {
    using enum TSchemaNFe;
    const std::pair<std::string_view, TSchemaNFe> expected[] = {
        {"NfeRecepcao", schNfe},
        {"NfeRetRecepcao", schconsReciNFe},
        {"NfeCancelamento", schcancNFe},
        {"NfeInutilizacao", schInutNFe},
        {"NfeConsultaProtocolo", schconsSitNFe},
        {"NfeStatusServico", schconsStatServ},
        {"NfeConsultaCadastro", schconsCad},
        {"RecepcaoEvento", schenvEvento},
        {"RecepcaoEvento", schenvEvento},
        {"RecepcaoEvento", schenvEvento},
        {"NfeConsultaDest", schconsNFeDest},
        {"NfeDownloadNF", schdownloadNFe},
        {"NfeAutorizacao", schNfe},
        {"NfeRetAutorizacao", schretEnviNFe},
        {"AdministrarCSCNFCe", schadmCscNFCe},
        {"NFeDistribuicaoDFe", schdistDFeInt},
        {"EventoEPEC", scheventoEPEC},
    };
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(kServiceNFeCount));
    for (int kind = 0; kind < kServiceNFeCount; ++kind) {
        const auto& [name, schema] = expected[kind];
        EXPECT_EQ(EncodeServiceNFe(kind), name) << kind;
        EXPECT_EQ(ServiceSchemaNFe(kind), schema) << kind;
        bool ok = false;
        const int decoded = DecodeServiceNFe(name, ok);
        EXPECT_TRUE(ok) << name;
        EXPECT_EQ(decoded, name == "RecepcaoEvento" ? 9 : kind) << name;
    }
    EXPECT_EQ(EncodeServiceNFe(17), "");
    EXPECT_EQ(EncodeServiceNFe(-1), "");
    EXPECT_EQ(ServiceSchemaNFe(17), schErro);
    EXPECT_EQ(ServiceSchemaNFe(-1), schErro);
    bool ok = true;
    EXPECT_EQ(DecodeServiceNFe("NfeQualquer", ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DecodeServiceNFe("nfestatusservico", ok), 5);
    EXPECT_TRUE(ok);
}

TEST(NFeServices, SchemaNames) {
    EXPECT_EQ(SchemaNFeName(TSchemaNFe::schNfe), "Nfe");
    EXPECT_EQ(SchemaNFeName(TSchemaNFe::schconsReciNFe), "consReciNFe");
    EXPECT_EQ(SchemaNFeName(TSchemaNFe::schErro), "Erro");
    EXPECT_EQ(SchemaNFeName(TSchemaNFe::scheventoEPEC), "eventoEPEC");
    EXPECT_EQ(SchemaNFeName(static_cast<TSchemaNFe>(23)), "");
    // The component's schema name of a service.
    bool ok = false;
    EXPECT_EQ(SchemaNFeName(ServiceSchemaNFe(DecodeServiceNFe("NfeRetAutorizacao", ok))), "retEnviNFe");
}

TEST(NFeServices, DecodeSchemaFromFileNames) {
    const std::pair<std::string_view, int> cases[] = {
        {"consReciNFe_v3.10.xsd", static_cast<int>(TSchemaNFe::schconsReciNFe)},
        {"nfe_v3.10", static_cast<int>(TSchemaNFe::schNfe)},
        {"schNfe", static_cast<int>(TSchemaNFe::schNfe)},
        {"envEvento", static_cast<int>(TSchemaNFe::schenvEvento)},
        {"Erro", static_cast<int>(TSchemaNFe::schErro)},
        {"eventoEPEC_v1.00", static_cast<int>(TSchemaNFe::scheventoEPEC)},
        {"SchNfe", -1},  // "Sch" is not "sch": becomes "schSchNfe"
        {"desconhecido_v1", -1},
        {"", -1},
        {"_nfe", -1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(static_cast<int>(DecodeSchemaNFe(text)), value) << text;
}

}  // namespace
}  // namespace nfe
