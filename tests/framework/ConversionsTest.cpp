// The shared code tables: every value of every enumeration against its code,
// and the tables whose rules are not a plain one-to-one mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/codes/Conversions.h"
#include "rtl/Strings.h"
#include "tests/support/EnumCodes.h"

namespace framework {
namespace {

using vxtest::EnumCodes;

// Each row names an enumeration, its last value (which sets how many values there are) and the
// codes in declaration order, split by "|". An empty first code, as in "|2B|2C|2D", means the
// first value is written as empty text. Values listed in braces do not decode back to themselves:
// tiNFCe shares "4" with tiNFCeA4, and "0" fails to decode to csosnVazio. Rows made with the
// ENCODE_ONLY macro carry no decoder. TpAutor is written out by hand because its functions take
// and return int.
const std::vector<EnumCodes>& AllEnumCodes() {
    static const std::vector<EnumCodes> all = {
        VX_ENUM_CODES(IndicadorPagamento, TzorIndicadorPagamento, ipOutras, "0|1|2"),
        VX_ENUM_CODES(TipoImpressao, TzorTipoImpressao, tiNFCeA4, "0|1|2|3|4|5|4",
                      {static_cast<int>(TzorTipoImpressao::tiNFCe)}),
        VX_ENUM_CODES(TipoEmissao, TzorTipoEmissao, teOffLine, "1|2|3|4|5|6|7|8|9"),
        VX_ENUM_CODES(TipoAmbiente, TzorTipoAmbiente, taHomologacao, "1|2"),
        VX_ENUM_CODES(ProcessoEmissao, TzorProcessoEmissao, peContribuinteAplicativoFisco, "0|1|2|3"),
        VX_ENUM_CODES(DestinoOperacao, TzorDestinoOperacao, doExterior, "1|2|3"),
        VX_ENUM_CODES(ConsumidorFinal, TzorConsumidorFinal, cfConsumidorFinal, "0|1"),
        VX_ENUM_CODES(PresencaComprador, TzorPresencaComprador, pcOutros, "0|1|2|3|4|9"),
        VX_ENUM_CODES(IndIEDest, TzorindIEDest, inNaoContribuinte, "1|2|9"),
        VX_ENUM_CODES(ECFModRef, TzorECFModRef, ECFModRef2D, "|2B|2C|2D"),
        VX_ENUM_CODES(CRT, TzorCRT, crtSimplesNacionalMEI, "1|2|3|4"),
        VX_ENUM_CODES(IndicadorTotal, TzorIndicadorTotal, itNaoSomaTotalNFe, "1|0"),
        VX_ENUM_CODES(TipoViaTransp, TzorTipoViaTransp, tvHandcarry, "1|2|3|4|5|6|7|8|9|10|11|12"),
        VX_ENUM_CODES(TipoIntermedio, TzorTipoIntermedio, tiEncomenda, "1|2|3"),
        VX_ENUM_CODES(OrigemMercadoria, TzorOrigemMercadoria, oeNacionalConteudoImportacaoSuperior70,
                      "0|1|2|3|4|5|6|7|8"),
        VX_ENUM_CODES(CSOSNIcms, TzorCSOSNIcms, csosn900, "0|101|102|103|201|202|203|300|400|500|900",
                      {static_cast<int>(TzorCSOSNIcms::csosnVazio)}),
        VX_ENUM_CODES(DeterminacaoBaseIcms, TzorDeterminacaoBaseIcms, dbiValorOperacao, "0|1|2|3"),
        VX_ENUM_CODES(DeterminacaoBaseIcmsST, TzorDeterminacaoBaseIcmsST, dbisPauta, "0|1|2|3|4|5"),
        VX_ENUM_CODES(MotivoDesoneracaoICMS, TzorMotivoDesoneracaoICMS, mdiOlimpiadaRio2016,
                      "1|2|3|4|5|6|7|8|9|10|11|12|16"),
        VX_ENUM_CODES(CstIpi, TzorCstIpi, ipi55, "00|49|50|99|01|02|03|04|05|51|52|53|54|55"),
        VX_ENUM_CODES(CstPis, TzorCstPis, pis99,
                      "01|02|03|04|05|06|07|08|09|49|50|51|52|53|54|55|56|60|61|62|63|64|65|66|67|"
                      "70|71|72|73|74|75|98|99"),
        VX_ENUM_CODES(CstCofins, TzorCstCofins, cof99,
                      "01|02|03|04|05|06|07|08|09|49|50|51|52|53|54|55|56|60|61|62|63|64|65|66|67|"
                      "70|71|72|73|74|75|98|99"),
        VX_ENUM_CODES(ISSQNcSitTrib, TzorISSQNcSitTrib, ISSQNcSitTribISENTA, "|N|R|S|I"),
        VX_ENUM_CODES(IndISS, TzorindISS, iiExigSuspProcessoAdm, "1|2|3|4|5|6|7"),
        VX_ENUM_CODES(IndIncentivo, TzorindIncentivo, iiNao, "1|2"),
        VX_ENUM_CODES(RegTribISSQN, TzorRegTribISSQN, RTISSNenhum, "1|2|3|4|5|6|0"),
        VX_ENUM_CODES(ModalidadeFrete, TzorModalidadeFrete, mfSemFrete, "0|1|2|9"),
        VX_ENUM_CODES(IndicadorProcesso, TzorIndicadorProcesso, ipOutros, "0|1|2|3|9"),
        VX_ENUM_CODES(FormaPagamento, TzorFormaPagamento, fpOutro,
                      "01|02|03|04|05|10|11|12|13|14|15|16|17|18|19|20|21|22|90|99"),
        VX_ENUM_CODES(BandeiraCartao, TzorBandeiraCartao, bcOutros, "01|02|03|04|99"),
        VX_ENUM_CODES(Modal, TzorteModal, mdMultimodal, "01|02|03|04|05|06"),
        VX_ENUM_CODES(RspSeg, TzorteRspSeg, rsTomadorServico, "0|1|2|3|4|5"),
        VX_ENUM_CODES(TipoRodado, TzorteTipoRodado, trOutros, "00|01|02|03|04|05|06"),
        VX_ENUM_CODES(TipoCarroceria, TzorteTipoCarroceria, tcSider, "00|01|02|03|04|05"),
        VX_ENUM_CODES(Prop, TzorteProp, tpOutros, "0|1|2"),
        VX_ENUM_CODES(ModeloNF, TzorteModeloNF, moNFProdutor, "01|04"),
        VX_ENUM_CODES_ENCODE_ONLY(UnidMed, TUnidMed, uMMBTU, "00|01|02|03|04|05"),
        VX_ENUM_CODES(UnidTransp, TzorUnidTransp, utOutros, "1|2|3|4|5|6|7"),
        VX_ENUM_CODES(UnidCarga, TzorUnidCarga, ucOutros, "1|2|3|4"),
        VX_ENUM_CODES_ENCODE_ONLY(IndicadorEmissor, TzorIndicadorEmissor, ieRaizCNPJDiferente, "0|1"),
        VX_ENUM_CODES(IndicadorContinuacao, TzorIndicadorContinuacao, icPossuiMaisDocumentos, "0|1"),
        VX_ENUM_CODES(IndOperacao, TzorIndOperacao, ioRevogaCSC, "1|2|3"),
        // The unnamed value sets, by number.
        EnumCodes{"TpAutor", 6, "1|2|3|5|6|9", [](int v) { return EncodeTpAutor(v); },
                  [](std::string_view c, bool& ok) { return DecodeTpAutor(c, ok); }},
    };
    // A function-local static, built on the first call and shared by every test that reads the
    // table.
    return all;
}

TEST(Conversions, EveryValueEncodesToItsCodeAndDecodesBack) {
    for (const EnumCodes& e : AllEnumCodes()) vxtest::ExpectEveryValueEncodesToItsCodeAndDecodesBack(e);
}

// Rows without a decoder cannot be round-tripped, so each value from 0 to count - 1 must at least
// give a code not seen before. set::insert reports false for a repeat.
TEST(Conversions, EncodeOnlyCodesAreDistinct) {
    for (const EnumCodes& e : AllEnumCodes()) {
        if (e.decode) continue;
        SCOPED_TRACE(e.name);
        std::set<std::string> seen;
        for (int v = 0; v < e.count; ++v) EXPECT_TRUE(seen.insert(e.encode(v)).second) << v;
    }
}

// An unknown code gives the value of the table's first row, with ok false.
struct UnknownCase {
    const char* name;
    // Wraps a typed decoder so that cases for different enumerations fit in one array, comparing
    // results as int.
    std::function<int(std::string_view, bool&)> decode;
    std::string_view code;
    // The expected result, which is the value in the first row of that decoder's table.
    int value;
};

// Matching is on exact text: "01" and " 1" are unknown even though "1" is valid. The first row is
// not always value 0, as crtRegimeNormal, itNaoSomaTotalNFe and RTISSNenhum show. "13" fails
// because the MotivoDesoneracaoICMS codes jump from 12 to 16.
TEST(Conversions, UnknownCodesGiveTheFirstRowsValueWithFalse) {
    const UnknownCase cases[] = {
        {"TipoAmbiente 3", [](auto c, bool& ok) { return int(DecodeTipoAmbiente(c, ok)); }, "3", 0},
        {"TipoAmbiente 01", [](auto c, bool& ok) { return int(DecodeTipoAmbiente(c, ok)); }, "01", 0},
        {"TipoAmbiente empty", [](auto c, bool& ok) { return int(DecodeTipoAmbiente(c, ok)); }, "", 0},
        {"TipoEmissao blank 1", [](auto c, bool& ok) { return int(DecodeTipoEmissao(c, ok)); }, " 1", 0},
        {"CRT 7", [](auto c, bool& ok) { return int(DecodeCRT(c, ok)); }, "7",
         int(TzorCRT::crtRegimeNormal)},
        {"IndicadorTotal x", [](auto c, bool& ok) { return int(DecodeIndicadorTotal(c, ok)); }, "x",
         int(TzorIndicadorTotal::itNaoSomaTotalNFe)},
        {"RegTribISSQN x", [](auto c, bool& ok) { return int(DecodeRegTribISSQN(c, ok)); }, "x",
         int(TzorRegTribISSQN::RTISSNenhum)},
        {"CSTIcms SN", [](auto c, bool& ok) { return int(DecodeCSTIcms(c, ok)); }, "SN",
         int(TzorCSTIcms::cst00)},
        {"CSOSNIcms 0", [](auto c, bool& ok) { return int(DecodeCSOSNIcms(c, ok)); }, "0",
         int(TzorCSOSNIcms::csosnVazio)},
        {"MotivoDesoneracaoICMS 13", [](auto c, bool& ok) { return int(DecodeMotivoDesoneracaoICMS(c, ok)); },
         "13", int(TzorMotivoDesoneracaoICMS::mdiTaxi)},
        {"ECFModRef 2A", [](auto c, bool& ok) { return int(DecodeECFModRef(c, ok)); }, "2A",
         int(TzorECFModRef::ECFModRefVazio)},
        {"TpAutor 4", [](auto c, bool& ok) { return DecodeTpAutor(c, ok); }, "4", 0},
    };
    for (const UnknownCase& c : cases) {
        // ok starts true so that the decoder clearing it can be seen.
        bool ok = true;
        EXPECT_EQ(c.decode(c.code, ok), c.value) << c.name;
        EXPECT_FALSE(ok) << c.name;
    }
}

// Both values are written as "4", and decoding "4" picks tiNFCeA4, the one declared later.
TEST(Conversions, CodeSharedByTwoValuesDecodesToTheLaterOne) {
    bool ok = false;
    EXPECT_EQ(DecodeTipoImpressao("4", ok), TzorTipoImpressao::tiNFCeA4);
    EXPECT_TRUE(ok);
    EXPECT_EQ(EncodeTipoImpressao(TzorTipoImpressao::tiNFCe), "4");
    EXPECT_EQ(EncodeTipoImpressao(TzorTipoImpressao::tiNFCeA4), "4");
}

// In these tables empty text is itself a code, so decoding "" succeeds with ok true. For
// TipoAmbiente, by contrast, "" is unknown.
TEST(Conversions, EmptyTextIsAValidCodeWhereTheTableHasIt) {
    bool ok = false;
    EXPECT_EQ(DecodeCRT("", ok), TzorCRT::crtRegimeNormal);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(DecodeCSOSNIcms("", ok), TzorCSOSNIcms::csosnVazio);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(DecodeECFModRef("", ok), TzorECFModRef::ECFModRefVazio);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(DecodeISSQNcSitTrib("", ok), TzorISSQNcSitTrib::ISSQNcSitTribVazio);
    EXPECT_TRUE(ok);
}

// Letter codes match without regard to case: "n" and "2c" decode as their upper-case forms.
TEST(Conversions, LettersDecodeInEitherCase) {
    bool ok = false;
    EXPECT_EQ(DecodeISSQNcSitTrib("n", ok), TzorISSQNcSitTrib::ISSQNcSitTribNORMAL);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(DecodeECFModRef("2c", ok), TzorECFModRef::ECFModRef2C);
    EXPECT_TRUE(ok);
}

// The declaration order starts 00, 49, 50, 99, so ipi49 has ordinal 1. Decoding goes by the code
// text, not by the number.
TEST(Conversions, CstIpiDeclarationOrderIsNotCodeOrder) {
    bool ok = false;
    EXPECT_EQ(DecodeCstIpi("49", ok), TzorCstIpi::ipi49);
    EXPECT_TRUE(ok);
    EXPECT_EQ(static_cast<int>(TzorCstIpi::ipi49), 1);
}

// The ICMS CST encodes and decodes through different tables.
TEST(Conversions, CstIcmsEncodeTable) {
    using enum TzorCSTIcms;
    // Several values share a code here: cstPart10 writes "10", cstRep41 writes "41",
    // cstICMSOutraUF writes "90", and both cst45 and cstVazio write empty text.
    const std::pair<TzorCSTIcms, std::string_view> expected[] = {
        {cst00, "00"}, {cst10, "10"}, {cst20, "20"}, {cst30, "30"}, {cst40, "40"},
        {cst41, "41"}, {cst45, ""}, {cst50, "50"}, {cst51, "51"}, {cst60, "60"},
        {cst70, "70"}, {cst80, "80"}, {cst81, "81"}, {cst90, "90"}, {cstPart10, "10"},
        {cstPart90, "90"}, {cstRep41, "41"}, {cstVazio, ""}, {cstICMSOutraUF, "90"},
        {cstICMSSN, "SN"},
    };
    // The table has 20 rows, so cstICMSSN is 19. If the enumeration gains or loses a value, this
    // stops the loop from silently missing one.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(cstICMSSN) + 1);
    for (const auto& [value, code] : expected)
        EXPECT_EQ(EncodeCSTIcms(value), code) << static_cast<int>(value);
    // 20 is one past cstICMSSN and is written as empty text.
    EXPECT_EQ(EncodeCSTIcms(static_cast<TzorCSTIcms>(20)), "");
}

TEST(Conversions, CstIcmsDecodeTable) {
    using enum TzorCSTIcms;
    // Decoding accepts "91" and "92", which encoding never produces, and maps them to
    // cstICMSOutraUF and cstICMSSN.
    const std::pair<std::string_view, TzorCSTIcms> expected[] = {
        {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
        {"41", cst41}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70},
        {"80", cst80}, {"81", cst81}, {"90", cst90}, {"91", cstICMSOutraUF}, {"92", cstICMSSN},
    };
    for (const auto& [code, value] : expected) {
        bool ok = false;
        EXPECT_EQ(DecodeCSTIcms(code, ok), value) << code;
        EXPECT_TRUE(ok) << code;
    }
    // What cstICMSOutraUF is written as reads back as cst90.
    bool ok = false;
    EXPECT_EQ(DecodeCSTIcms(EncodeCSTIcms(cstICMSOutraUF), ok), cst90);
    EXPECT_TRUE(ok);
    // "", "SN" and "0" are not in the decode table, even though encoding can produce the first
    // two, so each gives cst00 with ok false.
    for (std::string_view code : {"45", "", "SN", "0"}) {
        ok = true;
        EXPECT_EQ(DecodeCSTIcms(code, ok), cst00) << code;
        EXPECT_FALSE(ok) << code;
    }
}

// CSitConf maps "0" to "4" onto 0 to 4. CSitNFe maps "1" to "4" onto 0 to 3, so each of its codes
// is one above its value. "5" and "0" fall outside and give 0 with ok false.
TEST(Conversions, UnnamedServiceValueSets) {
    const std::pair<std::string_view, int> conf[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}};
    for (const auto& [code, value] : conf) {
        bool ok = false;
        EXPECT_EQ(DecodeCSitConf(code, ok), value);
        EXPECT_TRUE(ok);
    }
    const std::pair<std::string_view, int> nfe[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}};
    for (const auto& [code, value] : nfe) {
        bool ok = false;
        EXPECT_EQ(DecodeCSitNFe(code, ok), value);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_EQ(DecodeCSitConf("5", ok), 0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(DecodeCSitNFe("0", ok), 0);
    EXPECT_FALSE(ok);
}

// The overload without a flag returns the same value, including the first-row fallback: "9" is
// unknown and gives taProducao.
TEST(Conversions, DecodeWithoutFlagGivesTheSameValue) {
    EXPECT_EQ(DecodeTipoAmbiente("2"), TzorTipoAmbiente::taHomologacao);
    EXPECT_EQ(DecodeTipoAmbiente("9"), TzorTipoAmbiente::taProducao);
    EXPECT_EQ(DecodeCRT(""), TzorCRT::crtRegimeNormal);
    EXPECT_EQ(DecodeCSTIcms("91"), TzorCSTIcms::cstICMSOutraUF);
}

}  // namespace
}  // namespace framework
