// The NF-e document model: initial values, version rule, amounts, copying and
// collection access.
#include <gtest/gtest.h>

#include "nfe/NFeModel.h"
#include "rtl/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace nfe;
using framework::TzorCRT;
using framework::TzorCSOSNIcms;
using framework::TzorCSTIcms;
using framework::TzorModalidadeFrete;
using framework::TzorOrigemMercadoria;
using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;
using rtl::Currency;

TEST(NFeModelTest, FreshDocumentHoldsThePresetsAndNothingElse) {
    TNFe nfe;

    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 2.0);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), "versao=\"2.00\"");
    EXPECT_EQ(nfe.infNFe.ID, "");

    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Emit.CRT, TzorCRT::crtRegimeNormal);

    // Every other enumeration starts at its first value.
    EXPECT_EQ(nfe.Ide.tpAmb, TzorTipoAmbiente::taProducao);
    EXPECT_EQ(nfe.Ide.tpEmis, TzorTipoEmissao::teNormal);
    EXPECT_EQ(nfe.Ide.tpNF, TzorTipoNFe::tnEntrada);
    EXPECT_EQ(nfe.Ide.finNFe, TzorFinalidadeNFe::fnNormal);
    EXPECT_EQ(nfe.Dest.indIEDest, framework::TzorindIEDest::inContribuinte);
    EXPECT_EQ(nfe.Transp.modFrete, TzorModalidadeFrete::mfContaEmitente);
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, framework::TzorRegTribISSQN::RTISSMicroempresaMunicipal);

    // Nothing else is preset.
    EXPECT_EQ(nfe.Ide.modelo, 0);
    EXPECT_EQ(nfe.Ide.cNF, 0);
    EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, 0.0);
    EXPECT_EQ(nfe.Emit.CNPJCPF, "");
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 0);
    EXPECT_EQ(nfe.Avulsa.vDAR, Currency());
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency());
    EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, Currency());
    EXPECT_EQ(nfe.Total.retTrib.vRetPrev, Currency());
    EXPECT_EQ(nfe.Transp.Transporta.xNome, "");
    EXPECT_EQ(nfe.Transp.veicTransp.placa, "");
    EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 0);
    EXPECT_EQ(nfe.Cobr.Fat.vLiq, Currency());
    EXPECT_EQ(nfe.InfAdic.infCpl, "");
    EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 0.0);
    EXPECT_EQ(nfe.infNFeSupl.qrCode, "");

    // Every collection exists and is empty.
    EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
    EXPECT_EQ(nfe.autXML.Count(), 0);
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.Transp.Vol.Count(), 0);
    EXPECT_EQ(nfe.Transp.Reboque.Count(), 0);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 0);
    EXPECT_EQ(nfe.InfAdic.obsFisco.Count(), 0);
    EXPECT_EQ(nfe.InfAdic.procRef.Count(), 0);
    EXPECT_EQ(nfe.cana.fordia.Count(), 0);
    EXPECT_EQ(nfe.cana.deduc.Count(), 0);

    // The signature and protocol records start empty.
    EXPECT_EQ(nfe.signature.URI, "");
    EXPECT_EQ(nfe.signature.DigestValue, "");
    EXPECT_EQ(nfe.procNFe.nProt, "");
    EXPECT_EQ(nfe.procNFe.cStat, 0);
    EXPECT_EQ(nfe.procNFe.tpAmb, TzorTipoAmbiente::taProducao);
    EXPECT_DOUBLE_EQ(nfe.procNFe.dhRecbto, 0.0);
}

TEST(NFeModelTest, ForeignAddressConstants) {
    EXPECT_EQ(CMUN_EXTERIOR, 9999999);
    EXPECT_STREQ(XMUN_EXTERIOR, "EXTERIOR");
    EXPECT_STREQ(UF_EXTERIOR, "EX");
}

struct VersionCase {
    double stored;
    double read;
    const char* attribute;
};

TEST(NFeModelTest, VersionRuleAndAttributeText) {
    const VersionCase cases[] = {
        {0, 2.0, "versao=\"2.00\""},     {-1, 2.0, "versao=\"2.00\""},
        {2, 2.0, "versao=\"2.00\""},     {3, 3.0, "versao=\"3.00\""},
        {3.1, 3.1, "versao=\"3.10\""},   {0.5, 0.5, "versao=\"0.50\""},
        {4, 4.0, "versao=\"4.00\""},     {-3.1, 2.0, "versao=\"2.00\""},
    };
    for (const auto& c : cases) {
        TInfNFe infNFe;
        infNFe.SetVersao(c.stored);
        EXPECT_DOUBLE_EQ(infNFe.GetVersao(), c.read) << c.stored;
        EXPECT_EQ(infNFe.VersaoStr(), c.attribute) << c.stored;
    }
}

TEST(NFeModelTest, VersionTextUsesAPointWhateverTheLocale) {
    rtl::ScopedFormatSettings brazilian(vxtest::BrazilianSettings());
    TInfNFe infNFe;
    infNFe.SetVersao(3.1);
    EXPECT_EQ(infNFe.VersaoStr(), "versao=\"3.10\"");
}

TEST(NFeModelTest, AssignTakesTheSourceVersionThroughTheRule) {
    TNFe source;
    source.infNFe.ID = "NFe35150112345678000199550010000000011000000010";
    TNFe target;
    target.infNFe.SetVersao(3.1);
    target.Assign(source);
    EXPECT_EQ(target.infNFe.ID, source.infNFe.ID);
    EXPECT_DOUBLE_EQ(target.infNFe.GetVersao(), 2.0);
    EXPECT_EQ(target.infNFe.VersaoStr(), "versao=\"2.00\"");
    EXPECT_EQ(source.infNFe.VersaoStr(), "versao=\"2.00\"");

    source.infNFe.SetVersao(3.1);
    target.Assign(source);
    EXPECT_DOUBLE_EQ(target.infNFe.GetVersao(), 3.1);
}

TEST(NFeModelTest, NewItemOwnsEveryGroupAndStartsEmpty) {
    TNFe nfe;
    TDetCollectionItem& item = nfe.Det.AddItem();
    EXPECT_EQ(&item, &nfe.Det.ItemAt(0));

    const TProd& prod = item.Prod;
    EXPECT_EQ(prod.NVE.Count(), 0);
    EXPECT_EQ(prod.DI.Count(), 0);
    EXPECT_EQ(prod.detExport.Count(), 0);
    EXPECT_EQ(prod.med.Count(), 0);
    EXPECT_EQ(prod.arma.Count(), 0);
    EXPECT_EQ(prod.nItem, 0);
    EXPECT_EQ(prod.cProd, "");
    EXPECT_EQ(prod.qCom, Currency());
    EXPECT_DOUBLE_EQ(prod.vUnCom, 0.0);
    EXPECT_EQ(prod.IndTot, framework::TzorIndicadorTotal::itSomaTotalNFe);
    EXPECT_EQ(prod.veicProd.tpOP, TzorTipoOperacao::toVendaConcessionaria);
    EXPECT_EQ(prod.veicProd.anoFab, 0);
    EXPECT_EQ(prod.comb.cProdANP, 0);
    EXPECT_EQ(prod.comb.CIDE.vCIDE, Currency());
    EXPECT_EQ(prod.comb.ICMS.vICMS, Currency());
    EXPECT_EQ(prod.comb.ICMSInter.vICMSSTDest, Currency());
    EXPECT_EQ(prod.comb.ICMSCons.UFcons, "");
    EXPECT_EQ(prod.comb.encerrante.nBico, 0);

    const TImposto& imposto = item.Imposto;
    EXPECT_EQ(imposto.ICMS.CST, TzorCSTIcms::cst00);
    EXPECT_EQ(imposto.ICMS.CSOSN, TzorCSOSNIcms::csosnVazio);
    EXPECT_EQ(imposto.ICMS.orig, TzorOrigemMercadoria::oeNacional);
    EXPECT_EQ(imposto.ICMS.vICMS, Currency());
    EXPECT_EQ(imposto.IPI.CST, framework::TzorCstIpi::ipi00);
    EXPECT_EQ(imposto.II.vII, Currency());
    EXPECT_EQ(imposto.PIS.CST, framework::TzorCstPis::pis01);
    EXPECT_EQ(imposto.PISST.vPIS, Currency());
    EXPECT_EQ(imposto.COFINS.CST, framework::TzorCstCofins::cof01);
    EXPECT_EQ(imposto.COFINSST.vCOFINS, Currency());
    EXPECT_EQ(imposto.ISSQN.cMunFG, 0);
    EXPECT_EQ(imposto.ICMSUFDest.vICMSUFDest, Currency());
    EXPECT_EQ(item.pDevol, Currency());
    EXPECT_EQ(item.infAdProd, "");
}

TEST(NFeModelTest, NewVolumeAndDeclarationOwnTheirInnerCollections) {
    TNFe nfe;
    TVolCollectionItem& vol = nfe.Transp.Vol.AddItem();
    EXPECT_EQ(vol.Lacres.Count(), 0);
    vol.Lacres.AddItem().nLacre = "L1";
    EXPECT_EQ(nfe.Transp.Vol.ItemAt(0).Lacres.ItemAt(0).nLacre, "L1");

    TDICollectionItem& di = nfe.Det.AddItem().Prod.DI.AddItem();
    EXPECT_EQ(di.adi.Count(), 0);
    EXPECT_EQ(di.tpViaTransp, framework::TzorTipoViaTransp::tvMaritima);

    TNFrefCollectionItem& ref = nfe.Ide.NFref.AddItem();
    EXPECT_EQ(ref.RefNF.cUF, 0);
    EXPECT_EQ(ref.RefNFP.modelo, "");
    EXPECT_EQ(ref.RefECF.modelo, framework::TzorECFModRef::ECFModRefVazio);
}

TEST(NFeModelTest, CombDescricaoGivesTheFixedTextOrTheCodeItself) {
    const std::pair<const char*, const char*> cases[] = {
        {"02", "02 - GASOLINA"},
        {"1", "01 - ALCOOL"},
        {"11", "11 - VIDE/CAMPO/OBSERVACAO"},
        {"18", "18 - GASOLINA/ELETRICO"},
        {"19", "19"},
        {"0", "0"},
        {"", ""},
        {"XX", "XX"},
        {"-2", "-2"},
    };
    for (const auto& [code, text] : cases) {
        TveicProd veic;
        veic.tpComb = code;
        EXPECT_EQ(veic.CombDescricao(), text) << code;
    }
}

// Quantities and amounts are Currency (four places, rounded by Currency's
// own tests); unit values are doubles and keep every decimal through Assign.
TEST(NFeModelTest, AssignKeepsUnitValuesBeyondFourDecimals) {
    TProd prod;
    prod.vUnCom = 1.23456789;
    prod.vUnTrib = 1.23456789;
    prod.qCom = Currency::FromDouble(1.23456789);
    TProd copy;
    copy.Assign(prod);
    EXPECT_EQ(copy.vUnCom, 1.23456789);
    EXPECT_EQ(copy.vUnTrib, 1.23456789);
    EXPECT_EQ(copy.qCom.Raw(), 12346);
}

TEST(NFeModelTest, ItemAtOutsideTheCollectionRaisesTheListIndexError) {
    TNFe nfe;
    EXPECT_THROW(nfe.Det.ItemAt(0), rtl::EListError);
    nfe.autXML.AddItem().CNPJCPF = "12345678000199";
    nfe.autXML.AddItem();
    EXPECT_EQ(nfe.autXML.ItemAt(0).CNPJCPF, "12345678000199");
    EXPECT_THROW(nfe.autXML.ItemAt(2), rtl::EListError);  // index equal to Count
    EXPECT_THROW(nfe.autXML.ItemAt(-1), rtl::EListError);

    TVolCollectionItem& vol = nfe.Transp.Vol.AddItem();
    vol.Lacres.AddItem();
    EXPECT_THROW(vol.Lacres.ItemAt(1), rtl::EListError);
    const TNFe& readOnly = nfe;
    EXPECT_THROW(readOnly.Transp.Vol.ItemAt(1), rtl::EListError);
}

// Assign takes its own class only: handing a recipient to an issuer, or one of
// two classes with the same fields to the other, does not compile.
template <class Target, class Source>
constexpr bool kAssignable = requires(Target target, const Source& source) { target.Assign(source); };

static_assert(kAssignable<TEmit, TEmit>);
static_assert(!kAssignable<TEmit, TDest>);
static_assert(!kAssignable<TenderEmit, TenderDest>);
static_assert(!kAssignable<TRetirada, TEntrega>);
static_assert(!kAssignable<TobsContCollectionItem, TobsFiscoCollectionItem>);
static_assert(!kAssignable<TNFe, TIde>);
static_assert(kAssignable<TNFe, TNFe>);

void FillTwoDeclarationsOfThreeAdditions(TProd& prod, const std::string& tag) {
    for (int d = 0; d < 2; ++d) {
        TDICollectionItem& di = prod.DI.AddItem();
        di.nDi = tag + "DI" + std::to_string(d);
        for (int a = 0; a < 3; ++a) {
            TAdiCollectionItem& adi = di.adi.AddItem();
            adi.nAdicao = a + 1;
            adi.cFabricante = tag + "F" + std::to_string(d) + std::to_string(a);
        }
    }
}

TEST(NFeModelTest, AssignGivesIndependentCopiesOfNestedCollections) {
    TNFe source;
    source.infNFe.SetVersao(3.1);
    source.Ide.nNF = 123;
    source.Ide.dEmi = 42000.5;
    TNFrefCollectionItem& ref1 = source.Ide.NFref.AddItem();
    ref1.refNFe = "35150112345678000199550010000000011000000010";
    TNFrefCollectionItem& ref2 = source.Ide.NFref.AddItem();
    ref2.RefNF.nNF = 77;
    ref2.RefNFP.modelo = "4";
    ref2.RefECF.nCOO = "000123";
    source.Emit.EnderEmit.xMun = "SAO PAULO";
    TDetCollectionItem& item = source.Det.AddItem();
    item.Prod.xProd = "PARAFUSO";
    item.Prod.qCom = Currency::FromDouble(2.5);
    item.Prod.NVE.AddItem().NVE = "AA0001";
    FillTwoDeclarationsOfThreeAdditions(item.Prod, "S");
    item.Imposto.ICMS.CST = TzorCSTIcms::cstPart10;
    item.Imposto.COFINS.vBCProd = Currency::FromDouble(9.99);
    for (int v = 0; v < 2; ++v) {
        TVolCollectionItem& vol = source.Transp.Vol.AddItem();
        vol.qVol = v + 1;
        for (int l = 0; l < 3; ++l) vol.Lacres.AddItem().nLacre = "L" + std::to_string(v * 3 + l);
    }
    source.Cobr.Dup.AddItem().vDup = Currency(100);
    source.pag.AddItem().tpIntegra = TtpIntegra::tiPagIntegrado;
    source.InfAdic.obsCont.AddItem().xCampo = "campo";
    source.cana.fordia.AddItem().dia = 5;
    source.cana.qTotMes = 1234.56789;
    source.infNFeSupl.qrCode = "https://exemplo/qr?p=1";
    source.signature.DigestValue = "abc=";
    source.procNFe.nProt = "135150000000001";
    source.procNFe.XML_prot = "<protNFe/>";

    // A target that already holds items of its own.
    TNFe target;
    target.Ide.NFref.AddItem().refNFe = "old";
    TDetCollectionItem& oldItem = target.Det.AddItem();
    FillTwoDeclarationsOfThreeAdditions(oldItem.Prod, "T");
    oldItem.Prod.DI.AddItem();
    target.Det.AddItem();
    target.Transp.Vol.AddItem();

    target.Assign(source);

    ASSERT_EQ(target.Ide.NFref.Count(), 2);
    EXPECT_EQ(target.Ide.NFref.ItemAt(0).refNFe, ref1.refNFe);
    EXPECT_EQ(target.Ide.NFref.ItemAt(1).RefNF.nNF, 77);
    EXPECT_EQ(target.Ide.NFref.ItemAt(1).RefNFP.modelo, "4");
    EXPECT_EQ(target.Ide.NFref.ItemAt(1).RefECF.nCOO, "000123");
    EXPECT_EQ(target.Ide.nNF, 123);
    EXPECT_DOUBLE_EQ(target.Ide.dEmi, 42000.5);
    EXPECT_EQ(target.Emit.EnderEmit.xMun, "SAO PAULO");

    ASSERT_EQ(target.Det.Count(), 1);
    const TProd& prod = target.Det.ItemAt(0).Prod;
    EXPECT_EQ(prod.xProd, "PARAFUSO");
    EXPECT_EQ(prod.qCom, Currency::FromDouble(2.5));
    ASSERT_EQ(prod.NVE.Count(), 1);
    ASSERT_EQ(prod.DI.Count(), 2);
    for (int d = 0; d < 2; ++d) {
        ASSERT_EQ(prod.DI.ItemAt(d).adi.Count(), 3);
        EXPECT_EQ(prod.DI.ItemAt(d).nDi, "SDI" + std::to_string(d));
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(prod.DI.ItemAt(d).adi.ItemAt(a).cFabricante,
                      "SF" + std::to_string(d) + std::to_string(a));
            EXPECT_NE(&prod.DI.ItemAt(d).adi.ItemAt(a), &item.Prod.DI.ItemAt(d).adi.ItemAt(a));
        }
    }
    EXPECT_EQ(target.Det.ItemAt(0).Imposto.ICMS.CST, TzorCSTIcms::cstPart10);
    EXPECT_EQ(target.Det.ItemAt(0).Imposto.COFINS.vBCProd, Currency::FromDouble(9.99));

    ASSERT_EQ(target.Transp.Vol.Count(), 2);
    for (int v = 0; v < 2; ++v) {
        ASSERT_EQ(target.Transp.Vol.ItemAt(v).Lacres.Count(), 3);
        EXPECT_EQ(target.Transp.Vol.ItemAt(v).Lacres.ItemAt(2).nLacre, "L" + std::to_string(v * 3 + 2));
    }
    EXPECT_EQ(target.Cobr.Dup.ItemAt(0).vDup, Currency(100));
    EXPECT_EQ(target.pag.ItemAt(0).tpIntegra, TtpIntegra::tiPagIntegrado);
    EXPECT_EQ(target.InfAdic.obsCont.ItemAt(0).xCampo, "campo");
    EXPECT_EQ(target.cana.fordia.ItemAt(0).dia, 5);
    EXPECT_EQ(target.cana.qTotMes, 1234.56789);
    EXPECT_EQ(target.infNFeSupl.qrCode, source.infNFeSupl.qrCode);
    EXPECT_EQ(target.signature.DigestValue, "abc=");
    EXPECT_EQ(target.procNFe.nProt, "135150000000001");
    EXPECT_EQ(target.procNFe.XML_prot, "<protNFe/>");

    // Changing the source afterwards leaves the copy alone, at every depth.
    // The NVE codes too: the copy has a collection of its own, not the
    // source's.
    EXPECT_NE(&prod.NVE.ItemAt(0), &item.Prod.NVE.ItemAt(0));
    item.Prod.NVE.ItemAt(0).NVE = "changed";
    item.Prod.NVE.AddItem();
    source.Ide.NFref.ItemAt(1).RefNF.nNF = 1;
    source.Ide.NFref.AddItem();
    item.Prod.DI.ItemAt(1).adi.ItemAt(2).cFabricante = "changed";
    item.Prod.DI.ItemAt(0).adi.Clear();
    source.Transp.Vol.ItemAt(0).Lacres.ItemAt(0).nLacre = "changed";
    source.Det.Clear();
    EXPECT_EQ(target.Ide.NFref.Count(), 2);
    EXPECT_EQ(target.Ide.NFref.ItemAt(1).RefNF.nNF, 77);
    EXPECT_EQ(target.Det.ItemAt(0).Prod.DI.ItemAt(1).adi.ItemAt(2).cFabricante, "SF12");
    EXPECT_EQ(target.Det.ItemAt(0).Prod.DI.ItemAt(0).adi.Count(), 3);
    EXPECT_EQ(target.Transp.Vol.ItemAt(0).Lacres.ItemAt(0).nLacre, "L0");
    ASSERT_EQ(target.Det.ItemAt(0).Prod.NVE.Count(), 1);
    EXPECT_EQ(target.Det.ItemAt(0).Prod.NVE.ItemAt(0).NVE, "AA0001");
}

TEST(NFeModelTest, AssignOfAnItemReplacesItsPreviousDeclarations) {
    TDetCollectionItem source;
    FillTwoDeclarationsOfThreeAdditions(source.Prod, "S");
    TDetCollectionItem target;
    FillTwoDeclarationsOfThreeAdditions(target.Prod, "T");
    target.Prod.DI.AddItem().adi.AddItem();
    target.Prod.DI.ItemAt(0).adi.AddItem();

    target.Assign(source);

    ASSERT_EQ(target.Prod.DI.Count(), 2);
    EXPECT_EQ(target.Prod.DI.ItemAt(0).adi.Count(), 3);
    EXPECT_EQ(target.Prod.DI.ItemAt(1).adi.Count(), 3);
    EXPECT_EQ(target.Prod.DI.ItemAt(0).adi.ItemAt(0).cFabricante, "SF00");
    EXPECT_NE(&target.Prod.DI.ItemAt(0), &source.Prod.DI.ItemAt(0));
}

TEST(NFeModelTest, AssignOfATransportGroupCopiesVolumesWithTheirSeals) {
    TTransp source;
    source.modFrete = TzorModalidadeFrete::mfSemFrete;
    source.vagao = "V1";
    source.Reboque.AddItem().placa = "ABC1234";
    for (int v = 0; v < 2; ++v) {
        TVolCollectionItem& vol = source.Vol.AddItem();
        vol.pesoL = Currency::FromDouble(1.5 + v);
        for (int l = 0; l < 3; ++l) vol.Lacres.AddItem();
    }
    TTransp target;
    target.Vol.AddItem().Lacres.AddItem();
    target.Assign(source);
    EXPECT_EQ(target.modFrete, TzorModalidadeFrete::mfSemFrete);
    EXPECT_EQ(target.vagao, "V1");
    EXPECT_EQ(target.Reboque.ItemAt(0).placa, "ABC1234");
    ASSERT_EQ(target.Vol.Count(), 2);
    EXPECT_EQ(target.Vol.ItemAt(1).pesoL, Currency::FromDouble(2.5));
    EXPECT_EQ(target.Vol.ItemAt(0).Lacres.Count(), 3);
    EXPECT_EQ(target.Vol.ItemAt(1).Lacres.Count(), 3);
    EXPECT_NE(&target.Vol.ItemAt(1).Lacres.ItemAt(0), &source.Vol.ItemAt(1).Lacres.ItemAt(0));
}

}  // namespace
