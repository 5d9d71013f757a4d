// Every public CT-e sample loads through the collection (and the CT-e OS
// sample through the reader) with the values it holds; 3.00 and 4.00
// layouts.
#include <gtest/gtest.h>

#include <string>

#include "cte/OrqaCTe.h"
#include "framework/Util.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

using framework::TzorCSTIcms;
using framework::TzorteModal;

// A party's number and name, compared with the emit, rem and dest groups.
struct Party {
    const char* cnpjCpf;
    const char* xNome;
};

struct SampleRow {
    const char* file;  // under ../shared/samples
    double versao;
    // The key as bare digits. It is compared with the digits taken from infCTe.Id.
    const char* key;
    int modelo, serie, nCT;
    TzorteModal modal;
    TzorteTipoServico tpServ;
    // toma03 holds the taker role. toma4CnpjCpf is filled only when the taker is named in toma4.
    TzorteTomador toma03;
    const char* toma4CnpjCpf;  // "" when the taker is named by its role
    Party emit, rem, dest;
    double vTPrest, vRec;
    TzorCSTIcms situTrib;
    double icmsValue;  // vICMS, vICMSSTRet for ICMS60, indSN for ICMSSN
    double vCarga;
    // The number of infQ items, and the quantity of the last one. Every row has at least one item,
    // so the last one can always be read.
    int infQCount;
    double lastQCarga;
    int nfeCount;
    const char* firstNFeKey;  // "" without NF-e
    const char* modalField;   // RNTRC, COTM or TAF
    const char* nProt;        // "" without a protocol
    // cStat is 0, and nProt empty, when the file carries no protocol.
    int cStat;
};

// The five 4.00 samples share their identification; they differ in the
// taker, the parties' numbers, the ICMS group and the quantities. Their
// protocol names a key of its own making, not theirs: they have none.
constexpr const char* k400Key = "42240302484555000343570020003396861082134657";
// The first NF-e key shared by the five 4.00 samples.
constexpr const char* kAnyNFeKey = "02394910232349239234934138491040891884149930";

// One row per file under samples/cte. The tomador_outros row names its taker in toma4 while toma03
// stays tmRemetente. It has 6 quantities, the last being 128.0.
const SampleRow kSamples[] = {
    {"cte/bfr__dacte_cnpj_alfanumerico.xml", 4.0, k400Key, 57, 2, 99203223, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsNormal, TzorteTomador::tmRemetente, "",
     {"LWNDT383000182", "FANTASMA TRANSPORTES LTDA"}, {"992Z30KX000193", "INDUSTRIA FANTASMA DE TESTE"},
     {"2T82HN7P000105", "EMPRESA DE TESTE"}, 221.19, 221.19, TzorCSTIcms::cst00, 26.54, 3016.92, 5, 209.8,
     1, kAnyNFeKey, "23920392", "", 0},
    {"cte/bfr__dacte_icms_st.xml", 4.0, k400Key, 57, 2, 99203223, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsNormal, TzorteTomador::tmRemetente, "",
     {"92382301841312", "FANTASMA TRANSPORTES LTDA"}, {"23924902942209", "INDUSTRIA FANTASMA DE TESTE"},
     {"02394820392092", "EMPRESA DE TESTE"}, 221.19, 221.19, TzorCSTIcms::cst60, 20.00, 3016.92, 5, 209.8,
     1, kAnyNFeKey, "23920392", "", 0},
    {"cte/bfr__dacte_test_homolog.xml", 4.0, k400Key, 57, 2, 99203223, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsNormal, TzorteTomador::tmRemetente, "",
     {"92382301841312", "FANTASMA TRANSPORTES LTDA"}, {"23924902942209", "INDUSTRIA FANTASMA DE TESTE"},
     {"02394820392092", "EMPRESA DE TESTE"}, 221.19, 221.19, TzorCSTIcms::cst00, 26.54, 3016.92, 5, 209.8,
     1, kAnyNFeKey, "23920392", "", 0},
    {"cte/bfr__dacte_test_without_compl.xml", 4.0, k400Key, 57, 2, 99203223, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsNormal, TzorteTomador::tmRemetente, "",
     {"92382301841312", "FANTASMA TRANSPORTES LTDA"}, {"23924902942209", "INDUSTRIA FANTASMA DE TESTE"},
     {"02394820392092", "EMPRESA DE TESTE"}, 221.19, 221.19, TzorCSTIcms::cst00, 26.54, 3016.92, 5, 209.8,
     1, kAnyNFeKey, "23920392", "", 0},
    {"cte/bfr__dacte_tomador_outros.xml", 4.0, k400Key, 57, 2, 99203223, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsNormal, TzorteTomador::tmRemetente, "92382301841312",
     {"92382301841312", "FANTASMA TRANSPORTES LTDA"}, {"23924902942209", "INDUSTRIA FANTASMA DE TESTE"},
     {"02394820392092", "EMPRESA DE TESTE"}, 221.19, 221.19, TzorCSTIcms::cst00, 26.54, 3016.92, 6, 128.0,
     1, kAnyNFeKey, "23920392", "", 0},
    {"cte/nfelib__35190602427026001207570040000522031000522035-cte-multimodal.xml", 3.0,
     "35190611111111111111570040000222221000222222", 57, 4, 22222, TzorteModal::mdMultimodal,
     TzorteTipoServico::tsGTV, TzorteTomador::tmDestinatario, "",
     {"11111111111111", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}, {"99999999999999", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
     {"99999999999999", "XXXXXXXXXXXXXXXXXXXXXXXXX"}, 11807.75, 11807.75, TzorCSTIcms::cst00, 826.54,
     204166.06, 3, 1341.0, 8, "99999999999999999999999999999999999999999999", "1234-1234", "", 0},
    {"cte/nfelib__43120178408960000182570010000000041000000047-cte.xml", 3.0,
     "43120178408960000182570010000000041000000047", 57, 1, 4, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsNormal, TzorteTomador::tmRemetente, "",
     {"78408960000182", "KERBER E CIA. LTDA."}, {"78408960000182", "KERBER E CIA. LTDA."},
     {"81639791000104", "HOBI E CIA LTDA. - MATRIZ"}, 2300.00, 2300.00, TzorCSTIcms::cst00, 276.00,
     174.38, 1, 9.3, 0, "", "04150238", "", 0},
    {"cte/nfelib__51160624686092000173570010000000031000000020-cte.XML", 3.0,
     "51160624686092000173570010000000031000000020", 57, 1, 3, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsGTV, TzorteTomador::tmRemetente, "",
     {"24686092000173", "P J TOSTA TRANSPORTES ME"}, {"72304553915", "ROGERIO MARCIO TOLARDO"},
     {"03851469000122", "FRICAL FRIGORIFICO LTDA EPP"}, 4000.00, 4000.00, TzorCSTIcms::cstICMSSN, 1,
     79400.00, 1, 50.0, 0, "", "05277204", "", 0},
    {"cte/spedda__24210231626841000132570010000007811746401259.xml", 3.0,
     "24210231626841000132570010000007811746401259", 57, 1, 781, TzorteModal::mdRodoviario,
     TzorteTipoServico::tsNormal, TzorteTomador::tmDestinatario, "",
     {"31626841000132", "R. J. T. DOS SANTOS COM E REPRESENTACOES EIRELI"},
     {"31626841000132", "R. J. T. DOS SANTOS COMERCIO E REPRESENTACOES EIRE"},
     {"01318353000105", "L T DE SOUSA eamp; CIA LTDA"}, 4840.42, 4840.42, TzorCSTIcms::cst20, 290.42,
     1716.00, 1, 13000.0, 1, "24210234533611000117550010000005081684535350", "51054788",
     "324210000930048", 101},
};

// Picks the ICMS figure from the group SituTrib selects: vICMS for 00, 20 and 90, vICMSSTRet for
// 60, vICMSOutraUF for the other-state group, and indSN for cstICMSSN. Any other group gives 0.
// The result is a double so every row compares the same way, and the cstICMSSN row expects 1.
double IcmsValue(const TCTe& cte) {
    const TICMS& icms = cte.imp.ICMS;
    switch (icms.SituTrib) {
        case TzorCSTIcms::cst00: return icms.ICMS00.vICMS.ToDouble();
        case TzorCSTIcms::cst20: return icms.ICMS20.vICMS.ToDouble();
        case TzorCSTIcms::cst60: return icms.ICMS60.vICMSSTRet.ToDouble();
        case TzorCSTIcms::cst90: return icms.ICMS90.vICMS.ToDouble();
        case TzorCSTIcms::cstICMSOutraUF: return icms.ICMSOutraUF.vICMSOutraUF.ToDouble();
        case TzorCSTIcms::cstICMSSN: return icms.ICMSSN.indSN;
        default: return 0;
    }
}

// Road documents give RNTRC, multimodal ones give COTM, and any other modal gives the empty text.
// The OS sample's TAF is checked in its own test instead.
std::string ModalField(const TCTe& cte) {
    switch (cte.ide.modal) {
        case TzorteModal::mdRodoviario: return cte.infCTeNorm.rodo.RNTRC;
        case TzorteModal::mdMultimodal: return cte.infCTeNorm.multimodal.COTM;
        default: return {};
    }
}

void ExpectSample(const TCTe& cte, const SampleRow& row) {
    EXPECT_EQ(cte.infCTe.versao, row.versao);
    // The Id passes through ExtractDigits before being compared with the row's bare key.
    EXPECT_EQ(framework::ExtractDigits(cte.infCTe.Id), row.key);
    EXPECT_EQ(cte.ide.modelo, row.modelo);
    EXPECT_EQ(cte.ide.serie, row.serie);
    EXPECT_EQ(cte.ide.nCT, row.nCT);
    EXPECT_EQ(cte.ide.modal, row.modal);
    EXPECT_EQ(cte.ide.tpServ, row.tpServ);
    EXPECT_EQ(cte.ide.toma03.Toma, row.toma03);
    EXPECT_EQ(cte.ide.toma4.CNPJCPF, row.toma4CnpjCpf);
    // toma4CnpjCpf is non-empty, tested through its first character, only when the taker is named.
    // In that case toma4.toma must also be tmOutros.
    if (*row.toma4CnpjCpf) {
        EXPECT_EQ(cte.ide.toma4.toma, TzorteTomador::tmOutros);
    }
    EXPECT_EQ(cte.Emit.CNPJ, row.emit.cnpjCpf);
    EXPECT_EQ(cte.Emit.xNome, row.emit.xNome);
    EXPECT_EQ(cte.rem.CNPJCPF, row.rem.cnpjCpf);
    EXPECT_EQ(cte.rem.xNome, row.rem.xNome);
    EXPECT_EQ(cte.dest.CNPJCPF, row.dest.cnpjCpf);
    EXPECT_EQ(cte.dest.xNome, row.dest.xNome);
    EXPECT_DOUBLE_EQ(cte.vPrest.vTPrest.ToDouble(), row.vTPrest);
    EXPECT_DOUBLE_EQ(cte.vPrest.vRec.ToDouble(), row.vRec);
    EXPECT_EQ(cte.imp.ICMS.SituTrib, row.situTrib);
    EXPECT_DOUBLE_EQ(IcmsValue(cte), row.icmsValue);
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.infCarga.vCarga.ToDouble(), row.vCarga);
    const TInfQCollection& infQ = cte.infCTeNorm.infCarga.infQ;
    // The ASSERT stops the test before ItemAt could run. With no items, ItemAt(-1) would throw, as
    // the model tests show.
    ASSERT_EQ(infQ.Count(), row.infQCount);
    EXPECT_DOUBLE_EQ(infQ.ItemAt(infQ.Count() - 1).qCarga.ToDouble(), row.lastQCarga);
    const TInfNFeCollection& nfe = cte.infCTeNorm.infDoc.infNFe;
    ASSERT_EQ(nfe.Count(), row.nfeCount);
    // The first key is compared only when the list has items, so rows without NF-e leave
    // firstNFeKey empty.
    if (row.nfeCount > 0) {
        EXPECT_EQ(nfe.ItemAt(0).chave, row.firstNFeKey);
    }
    EXPECT_EQ(ModalField(cte), row.modalField);
    EXPECT_EQ(cte.procCTe.nProt, row.nProt);
    EXPECT_EQ(cte.procCTe.cStat, row.cStat);
}

TEST(CTeReaderSamplesTest, EverySampleLoadsWithTheValuesItHolds) {
    VX_SKIP_WITHOUT_SHARED();
    // The number of sample files must equal the number of rows. A new file added without a row
    // fails here, before anything is loaded.
    ASSERT_EQ(vxtest::SampleFiles("cte").size(), std::size(kSamples)) << "a sample without a row";
    for (const SampleRow& row : kSamples) {
        SCOPED_TRACE(row.file);
        TOrqaCTe component;
        // Each file goes through a fresh TOrqaCTe collection and must yield exactly one document.
        ASSERT_TRUE(component.Documents().LoadDocumentsFromFile(vxtest::SharedDir() + "samples/" + row.file));
        ASSERT_EQ(component.Documents().Count(), 1);
        ExpectSample(component.Documents().ItemAt(0).Document(), row);
    }
}

TEST(CTeReaderSamplesTest, FourPointZeroSamplesReadTheirLayoutRules) {
    VX_SKIP_WITHOUT_SHARED();
    // The sample with its protocol naming its key.
    const std::string file = rtl::ReplaceAll(
        rtl::ReadFileBytes(vxtest::SharedDir() + "samples/cte/bfr__dacte_test_homolog.xml"),
        "<chCTe>4224030248244242523254224232424242</chCTe>", std::string("<chCTe>") + k400Key + "</chCTe>");
    // The changed text is loaded straight from memory and never written back to the sample file.
    TOrqaCTe component;
    component.Documents().LoadDocumentsFromText(file);
    const TCTe& cte = component.Documents().ItemAt(0).Document();
    // toma3 is the taker's group from 3.00 on; indIEToma is read.
    EXPECT_EQ(cte.ide.toma03.Toma, TzorteTomador::tmRemetente);
    EXPECT_EQ(cte.ide.indIEToma, framework::TzorindIEDest::inContribuinte);
    // The layout 4.00 fields indGlobalizado and the delivery date and time kinds are read with the
    // sample's own values, not the defaults.
    EXPECT_EQ(cte.ide.indGlobalizado, TIndicador::tiNao);
    EXPECT_EQ(cte.Compl.Entrega.TipoData, TzorteTipoDataPeriodo::tdSemData);
    EXPECT_EQ(cte.Compl.Entrega.TipoHora, TzorteTipoHorarioIntervalo::thSemHorario);
    ASSERT_EQ(cte.Compl.ObsCont.Count(), 1);
    EXPECT_EQ(cte.Compl.ObsCont.ItemAt(0).xCampo, "Lei da Transparencia");
    EXPECT_EQ(cte.ide.dhEmi, rtl::EncodeDate(2024, 3, 27));
    // dhEmi compares equal to a bare date, while dhRecbto adds a time of day to the same date.
    EXPECT_EQ(cte.procCTe.dhRecbto, rtl::EncodeDate(2024, 3, 27) + rtl::EncodeTime(20, 17, 16, 0));
}

TEST(CTeReaderSamplesTest, CTeOSSampleReadsThroughTheReader) {
    VX_SKIP_WITHOUT_SHARED();
    const auto files = vxtest::SampleFiles("cteos");
    // Exactly one CT-e OS sample exists.
    ASSERT_EQ(files.size(), 1u);
    // The bytes are decoded to text with DecodeXmlBytes before anything parses them.
    const std::string text = framework::DecodeXmlBytes(rtl::ReadFileBytes(files[0]));

    // The collection does not cut a CT-e OS out of a file.
    TOrqaCTe component;
    // LoadDocumentsFromText returns false for this text and yields no document.
    EXPECT_FALSE(component.Documents().LoadDocumentsFromText(text));

    TCTe cte;
    // The reader fills cte in place. It is given the canonical form of the decoded text, and
    // ReadXml must report success.
    TCTeR reader(cte);
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(text).text);
    ASSERT_TRUE(reader.ReadXml());
    EXPECT_EQ(framework::ExtractDigits(cte.infCTe.Id), "35170799999999999999670000000000261309301440");
    EXPECT_EQ(cte.infCTe.versao, 3.0);
    // 67 is the CT-e OS model code, the same code EncodeModeloCTe gives for moCTeOS.
    EXPECT_EQ(cte.ide.modelo, 67);
    EXPECT_EQ(cte.ide.serie, 0);
    EXPECT_EQ(cte.ide.nCT, 26);
    EXPECT_EQ(cte.ide.modal, TzorteModal::mdRodoviario);
    EXPECT_EQ(cte.Emit.CNPJ, "99999999999999");
    EXPECT_EQ(cte.Emit.xNome, "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    EXPECT_EQ(cte.toma.CNPJCPF, "99999999999999");
    EXPECT_EQ(cte.toma.xNome, "XXXXXXXXXXXXXXXXXXXXXX");
    EXPECT_DOUBLE_EQ(cte.vPrest.vTPrest.ToDouble(), 2500.00);
    EXPECT_EQ(cte.imp.ICMS.SituTrib, TzorCSTIcms::cst00);
    EXPECT_DOUBLE_EQ(cte.imp.ICMS.ICMS00.vICMS.ToDouble(), 450.00);
    EXPECT_EQ(cte.infCTeNorm.infServico.xDescServ, "TRANSPORTE DE PASSAGEIROS");
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.infServico.qCarga.ToDouble(), 45.0);
    // For the OS, TAF is read from the rodoOS group rather than from rodo.
    EXPECT_EQ(cte.infCTeNorm.rodoOS.TAF, "999999999999");
    // The service's own quantity is no cargo: without an infCarga group no
    // quantity is read from elsewhere in the document.
    EXPECT_EQ(cte.infCTeNorm.infCarga.infQ.Count(), 0);
    // The sample holds no protocol, so nProt stays empty.
    EXPECT_EQ(cte.procCTe.nProt, "");
}

}  // namespace
}  // namespace cte
