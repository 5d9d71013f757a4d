// CT-e code tables, DACTE words, layout version rules, model names and the
// service and schema names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cte/CTeConversions.h"

namespace cte {
namespace {

using framework::TzorteModal;

// One row of the round-trip table: the enum's name for traces, how many values it has, its codes
// indexed by value, and both conversions. The conversions take and return int, so enums of
// different types fit in one array.
struct EnumCodes {
    const char* name;
    // The count is the enum's last value plus one. The enum's values must run from 0 without gaps,
    // or codes[v] would not line up with value v.
    int count;
    std::vector<std::string_view> codes;  // in declaration order
    // encode takes the value as an int. decode writes its success to the flag and returns the
    // value as an int.
    std::function<std::string(int)> encode;
    std::function<int(std::string_view, bool&)> decode;
};

// Builds an EnumCodes from the Encode and Decode functions that carry Name in their names. Last
// sets the count: TipoServico ends at tsGTV, so its count is 9, which matches its nine codes.
#define VX_ENUM_CODES(Name, Type, Last, ...)                                                    \
    EnumCodes {                                                                                 \
        #Name, static_cast<int>(Type::Last) + 1, __VA_ARGS__,                                   \
            [](int v) { return Encode##Name(static_cast<Type>(v)); },                           \
            [](std::string_view c, bool& ok) { return static_cast<int>(Decode##Name(c, ok)); }  \
    }

TEST(CTeConversions, EveryValueEncodesToItsCodeAndDecodesBack) {
    // Codes are listed in value order, not sorted. TipoServico skips "5", so value 5 encodes to
    // "6". Indicador lists "1" before "0" because its first value, tiSim, encodes to "1".
    const EnumCodes all[] = {
        VX_ENUM_CODES(FormaPagamentoCTe, TzorteFormaPagamento, fpOutros, {"0", "1", "2"}),
        VX_ENUM_CODES(TipoCTe, TzorteTipoCTe, tcSubstituto, {"0", "1", "2", "3"}),
        VX_ENUM_CODES(TipoServico, TzorteTipoServico, tsGTV,
                      {"0", "1", "2", "3", "4", "6", "7", "8", "9"}),
        VX_ENUM_CODES(Retira, TzorteRetira, rtNao, {"0", "1"}),
        VX_ENUM_CODES(Tomador, TzorteTomador, tmOutros, {"0", "1", "2", "3", "4"}),
        VX_ENUM_CODES(Lotacao, TzorteLotacao, ltSim, {"0", "1"}),
        VX_ENUM_CODES(Direcao, TzorteDirecao, drOeste, {"N", "L", "S", "O"}),
        VX_ENUM_CODES(TipoNavegacao, TzorteTipoNavegacao, tnCabotagem, {"0", "1"}),
        VX_ENUM_CODES(TipoTrafego, TzorteTipoTrafego, ttRodoviario, {"0", "1", "2", "3"}),
        VX_ENUM_CODES(TipoDataPeriodo, TzorteTipoDataPeriodo, tdNaoInformado,
                      {"0", "1", "2", "3", "4", "N"}),
        VX_ENUM_CODES(TipoHorarioIntervalo, TzorteTipoHorarioIntervalo, thNaoInformado,
                      {"0", "1", "2", "3", "4", "N"}),
        VX_ENUM_CODES(TipoDocumento, TzorteTipoDocumento, tdOutros, {"00", "10", "99"}),
        VX_ENUM_CODES(TipoDocumentoAnterior, TzorteTipoDocumentoAnterior, daOutros,
                      {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "99"}),
        VX_ENUM_CODES(TipoPropriedade, TzorteTipoPropriedade, tpTerceiro, {"P", "T"}),
        VX_ENUM_CODES(TrafegoMutuo, TzorteTrafegoMutuo, tmDestino, {"1", "2"}),
        VX_ENUM_CODES(IndNegociavel, TzorindNegociavel, inNegociavel, {"0", "1"}),
        VX_ENUM_CODES(TipoVeiculo, TzorteTipoVeiculo, tvReboque, {"0", "1"}),
        VX_ENUM_CODES(Indicador, TIndicador, tiNao, {"1", "0"}),
        VX_ENUM_CODES(ModeloCTe, TModeloCTe, moCTeOS, {"57", "67"}),
        VX_ENUM_CODES(Especie, TEspecie, teOutros, {"1", "2", "3", "4"}),
    };
    // Each table must send every value to its own code and back, with the flag raised on the way
    // back.
    for (const EnumCodes& e : all) {
        SCOPED_TRACE(e.name);
        // ASSERT ends the whole test as soon as one row's code list and its count disagree. That
        // happens before codes[v] could be read past the end.
        ASSERT_EQ(e.codes.size(), static_cast<std::size_t>(e.count));
        for (int v = 0; v < e.count; ++v) {
            EXPECT_EQ(e.encode(v), e.codes[v]) << v;
            bool ok = false;
            EXPECT_EQ(e.decode(e.codes[v], ok), v) << v;
            EXPECT_TRUE(ok) << v;
        }
        // A value without a row encodes to the empty text; the empty code is
        // no code of these tables and gives the first row's value.
        EXPECT_EQ(e.encode(e.count), "");
        // The flag starts raised so that a decoder which never wrote it would fail the check two
        // lines below.
        bool ok = true;
        EXPECT_EQ(e.decode("", ok), 0);
        EXPECT_FALSE(ok);
    }
}

TEST(CTeConversions, UnknownCodesAndLetterCase) {
    // The flag starts raised. Each decode below sets it again, so its state after a call is that
    // call's own.
    bool ok = true;
    // No service kind has "5"; the first row's value comes with the flag down.
    EXPECT_EQ(DecodeTipoServico("5", ok), TzorteTipoServico::tsNormal);
    EXPECT_FALSE(ok);
    // "6" is the sixth code of the service table, so it decodes to the sixth value and not to the
    // fallback.
    EXPECT_EQ(DecodeTipoServico("6", ok), TzorteTipoServico::tsTranspPessoas);
    EXPECT_TRUE(ok);
    // TIndicador's first row is tiSim, so an unknown code gives tiSim.
    EXPECT_EQ(DecodeIndicador("0", ok), TIndicador::tiNao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecodeIndicador("2", ok), TIndicador::tiSim);
    EXPECT_FALSE(ok);
    // Letters decode in either case.
    EXPECT_EQ(DecodeDirecao("o", ok), TzorteDirecao::drOeste);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecodeTipoDataPeriodo("n", ok), TzorteTipoDataPeriodo::tdNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecodeTipoHorarioIntervalo("n", ok), TzorteTipoHorarioIntervalo::thNaoInformado);
    EXPECT_EQ(DecodeTipoPropriedade("t", ok), TzorteTipoPropriedade::tpTerceiro);
    // Codes are compared whole: "0" is not "00", "1 " is not "1".
    EXPECT_EQ(DecodeTipoDocumento("0", ok), TzorteTipoDocumento::tdDeclaracao);
    EXPECT_FALSE(ok);
    // The trailing space is not trimmed. "1 " is therefore unknown and gives tmRemetente, the
    // fallback, not tmExpedidor, which "1" alone gives.
    EXPECT_EQ(DecodeTomador("1 ", ok), TzorteTomador::tmRemetente);
    EXPECT_FALSE(ok);
    // The decoders without the flag give the same values.
    EXPECT_EQ(DecodeTipoServico("5"), TzorteTipoServico::tsNormal);
    // "3" is the fourth code, so it gives tmDestinatario, the fourth taker value.
    EXPECT_EQ(DecodeTomador("3"), TzorteTomador::tmDestinatario);
}

// Each Describe function returns the DACTE word for a value and the empty text for a value it has
// no word for.
TEST(CTeConversions, DacteWords) {
    struct Row {
        std::string text;
        const char* expected;
    };
    // Accented letters are written as byte escapes in the expected words, so each word is compared
    // byte for byte against those exact bytes.
    const Row rows[] = {
        {DescribeTipoCTe(TzorteTipoCTe::tcNormal), "NORMAL"},
        {DescribeTipoCTe(TzorteTipoCTe::tcComplemento), "COMPLEMENTO"},
        {DescribeTipoCTe(TzorteTipoCTe::tcAnulacao), "ANULA\xC7\xC3O"},
        {DescribeTipoCTe(TzorteTipoCTe::tcSubstituto), "SUBSTITUTO"},
        {DescribeFormaPagamentoCTe(TzorteFormaPagamento::fpPago), "PAGO"},
        {DescribeFormaPagamentoCTe(TzorteFormaPagamento::fpAPagar), "A PAGAR"},
        {DescribeFormaPagamentoCTe(TzorteFormaPagamento::fpOutros), "OUTROS"},
        {DescribeTipoServico(TzorteTipoServico::tsNormal), "NORMAL"},
        {DescribeTipoServico(TzorteTipoServico::tsSubcontratacao), "SUBCONTRATA\xC7\xC3O"},
        {DescribeTipoServico(TzorteTipoServico::tsRedespacho), "REDESPACHO"},
        {DescribeTipoServico(TzorteTipoServico::tsIntermediario), "REDESP. INTERMEDI\xC1RIO"},
        {DescribeTipoServico(TzorteTipoServico::tsMultimodal), "VINC. A MULTIMODAL"},
        {DescribeTipoServico(TzorteTipoServico::tsTranspPessoas), "TRANSP. PESSOAS"},
        {DescribeTipoServico(TzorteTipoServico::tsTranspValores), "TRANSP. VALORES"},
        {DescribeTipoServico(TzorteTipoServico::tsExcessoBagagem), "EXCESSO BAGAGEM"},
        {DescribeTipoServico(TzorteTipoServico::tsGTV), "GTV"},
        {DescribeTomador(TzorteTomador::tmRemetente), "REMETENTE"},
        {DescribeTomador(TzorteTomador::tmExpedidor), "EXPEDIDOR"},
        {DescribeTomador(TzorteTomador::tmRecebedor), "RECEBEDOR"},
        {DescribeTomador(TzorteTomador::tmDestinatario), "DESTINATARIO"},  // no accent
        {DescribeTomador(TzorteTomador::tmOutros), "OUTROS"},
        {DescribeTomador(static_cast<TzorteTomador>(9)), ""},
    };
    for (const Row& row : rows) EXPECT_EQ(row.text, row.expected);
}

TEST(CTeConversions, LayoutVersionsKnowTwoThreeAndFour) {
    struct Row {
        double number;
        TVersaoCTe version;
        bool ok;
    };
    // Every miss returns ve200, the first value, with the flag down. 2.01 misses even though it is
    // only just above 2.0, because the match must be exact.
    const Row rows[] = {
        {2.0, TVersaoCTe::ve200, true},
        {3.0, TVersaoCTe::ve300, true},
        // Every CT-e issued today is layout 4.00: it is no 2.00 document.
        {4.0, TVersaoCTe::ve400, true},
        // Equalities, not ranges.
        {3.1, TVersaoCTe::ve200, false},
        {2.01, TVersaoCTe::ve200, false},
        {4.5, TVersaoCTe::ve200, false},
        {0.0, TVersaoCTe::ve200, false},
    };
    for (const Row& row : rows) {
        // The flag starts opposite to the expected result. A function that left the flag untouched
        // would then fail the check.
        bool ok = !row.ok;
        EXPECT_EQ(VersaoCTeFromNumber(row.number, ok), row.version) << row.number;
        EXPECT_EQ(ok, row.ok) << row.number;
    }
    EXPECT_EQ(VersaoCTeToNumber(TVersaoCTe::ve200), 2.0);
    EXPECT_EQ(VersaoCTeToNumber(TVersaoCTe::ve300), 3.0);
    EXPECT_EQ(VersaoCTeToNumber(TVersaoCTe::ve400), 4.0);
    // 7 is no TVersaoCTe value and gives 0.0. The row for 0.0 above shows that number does not map
    // back to any version.
    EXPECT_EQ(VersaoCTeToNumber(static_cast<TVersaoCTe>(7)), 0.0);
    // Turning each known version into its number and back must give the same version, with the
    // flag raised.
    for (TVersaoCTe v : {TVersaoCTe::ve200, TVersaoCTe::ve300, TVersaoCTe::ve400}) {
        bool ok = false;
        EXPECT_EQ(VersaoCTeFromNumber(VersaoCTeToNumber(v), ok), v);
        EXPECT_TRUE(ok);
    }
}

// The text follows the layout version only, with two decimals. The modal just has to be one the
// function handles: an unknown version or an unknown modal gives the empty text.
TEST(CTeConversions, ModalVersionText) {
    EXPECT_EQ(VersaoModalText(TVersaoCTe::ve300, TzorteModal::mdAereo), "3.00");
    EXPECT_EQ(VersaoModalText(TVersaoCTe::ve200, TzorteModal::mdRodoviario), "2.00");
    EXPECT_EQ(VersaoModalText(TVersaoCTe::ve400, TzorteModal::mdMultimodal), "4.00");
    EXPECT_EQ(VersaoModalText(static_cast<TVersaoCTe>(7), TzorteModal::mdAereo), "");
    EXPECT_EQ(VersaoModalText(TVersaoCTe::ve300, static_cast<TzorteModal>(6)), "");
}

TEST(CTeConversions, ModelCodesAndNames) {
    EXPECT_EQ(ModeloCTeName(TModeloCTe::moCTe), "CTe");
    EXPECT_EQ(ModeloCTeName(TModeloCTe::moCTeOS), "CTeOS");
    // The name falls back to "CTe" for value 5. The encoders, by contrast, give the empty text for
    // a value without a row.
    EXPECT_EQ(ModeloCTeName(static_cast<TModeloCTe>(5)), "CTe");
    EXPECT_EQ(EncodeModeloCTe(TModeloCTe::moCTeOS), "67");
}

// The rows are in service-kind order. Kind k must encode to the first text of services[k], decode
// back to k, and have the second text as its schema name.
TEST(CTeConversions, ServiceAndSchemaNames) {
    const std::pair<const char*, const char*> services[] = {
        {"CTeRecepcao", "CTe"},
        {"CTeRetRecepcao", "consReciCTe"},
        {"CTeCancelamento", "cancCTe"},
        {"CTeInutilizacao", "InutCTe"},
        {"CTeConsultaProtocolo", "consSitCTe"},
        {"CTeStatusServico", "consStatServ"},
        {"CTeConsultaCadastro", "consCad"},
        {"RecepcaoEvento", "EventoCTe"},
        {"RecepcaoEventoAN", "EventoCTe"},
        {"CTeDistribuicaoDFe", "distDFeInt"},
        {"CTeRecepcaoOS", "CTeOS"},
    };
    for (int kind = 0; kind < kServiceCTeCount; ++kind) {
        const auto& [name, schema] = services[kind];
        EXPECT_EQ(EncodeServiceCTe(kind), name);
        bool ok = false;
        EXPECT_EQ(DecodeServiceCTe(name, ok), kind);
        EXPECT_TRUE(ok);
        // Both event services map to EventoCTe, so a schema name does not identify a single
        // service.
        EXPECT_EQ(SchemaCTeName(ServiceSchemaCTe(kind)), schema) << name;
    }
    bool ok = true;
    // An NF-e service name is no CT-e service. As with the enum decoders, 0 comes back with the
    // flag down.
    EXPECT_EQ(DecodeServiceCTe("NFeRecepcao", ok), 0);
    EXPECT_FALSE(ok);
    // 11 lies one past the last row of the table above, so it gives the empty name and the schErro
    // schema.
    EXPECT_EQ(EncodeServiceCTe(11), "");
    EXPECT_EQ(ServiceSchemaCTe(11), TSchemaCTe::schErro);

    // DecodeSchemaCTe returns an int, or -1 when nothing matches. It accepts the bare name, a name
    // with a version suffix such as "_v3.00", and a name with the "sch" prefix.
    EXPECT_EQ(DecodeSchemaCTe("CTe"), static_cast<int>(TSchemaCTe::schCTe));
    EXPECT_EQ(DecodeSchemaCTe("cteModalRodoviario_v3.00"),
              static_cast<int>(TSchemaCTe::schcteModalRodoviario));
    EXPECT_EQ(DecodeSchemaCTe("schconsCad"), static_cast<int>(TSchemaCTe::schconsCad));
    EXPECT_EQ(DecodeSchemaCTe("nfe"), -1);
    // The published file names, whatever their letter case.
    EXPECT_EQ(DecodeSchemaCTe("cte_v3.00"), static_cast<int>(TSchemaCTe::schCTe));
    EXPECT_EQ(DecodeSchemaCTe("inutCTe_v3.00"), static_cast<int>(TSchemaCTe::schInutCTe));
    EXPECT_EQ(DecodeSchemaCTe("eventoCTe_v3.00"), static_cast<int>(TSchemaCTe::schEventoCTe));
    // "cteOS" differs from "CTeOS" only in letter case, and with the 4.00 suffix it still finds
    // schCTeOS.
    EXPECT_EQ(DecodeSchemaCTe("cteOS_v4.00"), static_cast<int>(TSchemaCTe::schCTeOS));
}

}  // namespace
}  // namespace cte
