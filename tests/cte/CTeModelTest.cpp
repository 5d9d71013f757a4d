// The CT-e document model: initial values, version text, owned collections,
// deep copies, and the signature and protocol records.
#include <gtest/gtest.h>

#include <string>

#include "cte/CTeModel.h"
#include "framework/xml/SignatureXml.h"
#include "rtl/Exceptions.h"

namespace cte {
namespace {

// A default TCTe holds zeros, empty strings, empty owned lists and each enum's starting value.
// Nothing is filled in by construction.
TEST(CTeModelTest, FreshDocumentHoldsZeroValuesOnly) {
    TCTe cte;
    EXPECT_EQ(cte.infCTe.versao, 0.0);
    // versao stays 0.0, yet VersaoStr writes "2.00".
    EXPECT_EQ(cte.infCTe.VersaoStr(), "versao=\"2.00\"");
    EXPECT_EQ(cte.infCTe.Id, "");

    // No country is preset, unlike the NF-e model.
    for (const TEndereco* e : {&cte.ide.toma4.enderToma, &cte.toma.enderToma, &cte.rem.enderReme,
                               &cte.exped.enderExped, &cte.receb.enderReceb, &cte.dest.enderDest}) {
        // The loop covers the taker's address in both toma4 and toma, and every party's address.
        EXPECT_EQ(e->cPais, 0);
        EXPECT_EQ(e->xPais, "");
    }
    // An empty document is a normal CT-e by road with the sender as taker, and its globalized flag
    // starts at tiSim.
    EXPECT_EQ(cte.ide.tpCTe, TzorteTipoCTe::tcNormal);
    EXPECT_EQ(cte.ide.modal, framework::TzorteModal::mdRodoviario);
    EXPECT_EQ(cte.ide.indGlobalizado, TIndicador::tiSim);
    EXPECT_EQ(cte.ide.toma03.Toma, TzorteTomador::tmRemetente);
    EXPECT_EQ(cte.ide.modelo, 0);
    EXPECT_EQ(cte.imp.ICMS.SituTrib, framework::TzorCSTIcms::cst00);
    EXPECT_EQ(cte.imp.ICMS.ICMS90.CST, framework::TzorCSTIcms::cst00);
    EXPECT_EQ(cte.imp.ICMS.ICMSOutraUF.CST, framework::TzorCSTIcms::cst00);
    // Money fields compare equal to a default-constructed Currency.
    EXPECT_EQ(cte.vPrest.vTPrest, Currency());
    EXPECT_EQ(cte.infCTeNorm.rodo.lota, TzorteLotacao::ltNao);
    EXPECT_EQ(cte.infCTeNorm.ferrov.tpTraf, TzorteTipoTrafego::ttProprio);
    EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, TIndicador::tiSim);
    EXPECT_EQ(cte.infCTeNorm.infCteSub.chCte, "");
    EXPECT_EQ(cte.infCTeNorm.infGlobalizado.xObs, "");
    EXPECT_EQ(cte.infCTeNorm.rodoOS.veic.prop.xNome, "");
    EXPECT_EQ(cte.infCTeNorm.infServico.qCarga, Currency());
    EXPECT_EQ(cte.infCteComp.chave, "");
    EXPECT_EQ(cte.infCteAnu.dEmi, 0.0);
    EXPECT_EQ(cte.procCTe.nProt, "");
    EXPECT_EQ(cte.procCTe.cStat, 0);
    EXPECT_EQ(cte.procCTe.tpAmb, framework::TzorTipoAmbiente::taProducao);

    // Every owned list starts empty, including lists that sit inside groups, such as infDoc.infNFe
    // and infServVinc.infCTeMultimodal.
    EXPECT_EQ(cte.Compl.ObsCont.Count(), 0);
    EXPECT_EQ(cte.Compl.fluxo.pass.Count(), 0);
    EXPECT_EQ(cte.vPrest.Comp.Count(), 0);
    EXPECT_EQ(cte.autXML.Count(), 0);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 0);
    EXPECT_EQ(cte.infCTeNorm.infServVinc.infCTeMultimodal.Count(), 0);
    EXPECT_EQ(cte.infCTeNorm.infDocRef.Count(), 0);
}

TEST(CTeModelTest, VersionTextAlwaysHasTwoDecimals) {
    TInfCTe inf;
    // 2.5 shows that the two decimals are kept. -1.0, like 0.0 in the test above, falls back to
    // "2.00".
    const std::pair<double, const char*> rows[] = {
        {3.0, "versao=\"3.00\""}, {4.0, "versao=\"4.00\""}, {2.5, "versao=\"2.50\""}, {-1.0, "versao=\"2.00\""}};
    for (const auto& [versao, text] : rows) {
        inf.versao = versao;
        EXPECT_EQ(inf.VersaoStr(), text);
    }
}

// An item added to a list owns its own empty lists and groups, down to the seals of a load unit
// inside a transport unit.
TEST(CTeModelTest, NewItemsOwnEmptyListsAndGroups) {
    TCTe cte;
    // AddItem returns a reference to the new item, and that reference is used here to reach the
    // item's nested lists.
    TInfNFeCollectionItem& nfe = cte.infCTeNorm.infDoc.infNFe.AddItem();
    EXPECT_EQ(nfe.infUnidTransp.Count(), 0);
    EXPECT_EQ(nfe.infUnidCarga.Count(), 0);
    TinfUnidTranspCollectionItem& unit = nfe.infUnidTransp.AddItem();
    EXPECT_EQ(unit.lacUnidTransp.Count(), 0);
    EXPECT_EQ(unit.infUnidCarga.Count(), 0);
    // The reference returned by AddItem can be used inline to check the new item straight away.
    EXPECT_EQ(unit.infUnidCarga.AddItem().lacUnidCarga.Count(), 0);

    // Previous documents nest three lists deep: issuer, then document group, then the paper and
    // electronic lists.
    TEmiDocAntCollectionItem& issuer = cte.infCTeNorm.docAnt.emiDocAnt.AddItem();
    EXPECT_EQ(issuer.idDocAnt.Count(), 0);
    TIdDocAntCollectionItem& group = issuer.idDocAnt.AddItem();
    EXPECT_EQ(group.idDocAntPap.Count(), 0);
    EXPECT_EQ(group.idDocAntEle.Count(), 0);

    TVeicCollectionItem& vehicle = cte.infCTeNorm.rodo.veic.AddItem();
    EXPECT_EQ(vehicle.Prop.xNome, "");
    // A new vehicle's owner group has an empty name and tpTACAgregado as its kind.
    EXPECT_EQ(vehicle.Prop.tpProp, framework::TzorteProp::tpTACAgregado);
    TdetContCollectionItem& container = cte.infCTeNorm.aquav.detCont.AddItem();
    EXPECT_EQ(container.Lacre.Count(), 0);
    EXPECT_EQ(container.infDoc.infNF.Count(), 0);
    EXPECT_EQ(container.infDoc.infNFe.Count(), 0);

    // The apportioned quantity is a double, kept as it is.
    unit.qtdRat = 1.23456;
    // The value is written through the reference from AddItem and read back along the list path,
    // and the two must agree.
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.infDoc.infNFe.ItemAt(0).infUnidTransp.ItemAt(0).qtdRat, 1.23456);
}

// Indexes are checked at both ends: one past the last item and -1 both throw rtl::EListError.
TEST(CTeModelTest, ItemAtOutsideTheListRaisesTheListError) {
    TCTe cte;
    cte.vPrest.Comp.AddItem().xNome = "FRETE";
    EXPECT_EQ(cte.vPrest.Comp.ItemAt(0).xNome, "FRETE");
    EXPECT_THROW(cte.vPrest.Comp.ItemAt(1), rtl::EListError);
    EXPECT_THROW(cte.vPrest.Comp.ItemAt(-1), rtl::EListError);
}

// A document with something in every kind of list: nested lists, lists in
// groups, lists of items that own lists.
TCTe FilledDocument() {
    // Starts from a default TCTe. It puts one item in each list kind, including items three and
    // four lists deep, then sets scalars and the signature and protocol records, and returns the
    // document by value.
    TCTe cte;
    cte.infCTe.Id = "CTe35190602427026001207570040000522031000522035";
    cte.infCTe.versao = 4.0;
    cte.ide.nCT = 52203;
    cte.Compl.fluxo.pass.AddItem().xPass = "SP";
    cte.Compl.ObsCont.AddItem().xCampo = "PEDIDO";
    cte.vPrest.Comp.AddItem().vComp = Currency::FromDouble(10.5);
    TInfNFeCollectionItem& nfe = cte.infCTeNorm.infDoc.infNFe.AddItem();
    nfe.chave = "35190600000000000000550010000000011000000010";
    TinfUnidTranspCollectionItem& unit = nfe.infUnidTransp.AddItem();
    unit.idUnidTransp = "ABC1234";
    unit.infUnidCarga.AddItem().lacUnidCarga.AddItem().nLacre = "L1";
    cte.infCTeNorm.docAnt.emiDocAnt.AddItem().idDocAnt.AddItem().idDocAntEle.AddItem().chave = "K";
    cte.infCTeNorm.rodo.veic.AddItem().Prop.xNome = "DONO";
    cte.infCTeNorm.aquav.detCont.AddItem().infDoc.infNFe.AddItem().chave = "C";
    cte.autXML.AddItem().CNPJCPF = "12345678000195";
    cte.signature.DigestValue = "digest";
    cte.procCTe.nProt = "135190000000001";
    return cte;
}

TEST(CTeModelTest, AssignCopiesEveryFieldAndGivesTheCopyListsOfItsOwn) {
    const TCTe source = FilledDocument();
    TCTe copy;
    // The target already holds an item, so the count check below shows that Assign replaces the
    // list rather than appending to it.
    copy.autXML.AddItem().CNPJCPF = "gone";
    copy.Assign(source);

    EXPECT_EQ(copy.infCTe.Id, source.infCTe.Id);
    EXPECT_EQ(copy.infCTe.versao, 4.0);
    EXPECT_EQ(copy.ide.nCT, 52203);
    EXPECT_EQ(copy.autXML.Count(), 1);  // the target's earlier items are gone
    EXPECT_EQ(copy.autXML.ItemAt(0).CNPJCPF, "12345678000195");
    EXPECT_EQ(copy.signature.DigestValue, "digest");
    EXPECT_EQ(copy.procCTe.nProt, "135190000000001");
    EXPECT_EQ(copy.infCTeNorm.infDoc.infNFe.ItemAt(0).infUnidTransp.ItemAt(0)
                  .infUnidCarga.ItemAt(0).lacUnidCarga.ItemAt(0).nLacre, "L1");

    // Changing the copy's lists, at every depth, leaves the source as it was.
    copy.Compl.fluxo.pass.ItemAt(0).xPass = "RJ";
    // Each change touches a different list: edit, add, clear, and nested edits. If Assign had
    // shared any list with the source, the checks below would catch it.
    copy.Compl.ObsCont.AddItem();
    copy.vPrest.Comp.Clear();
    TInfNFeCollectionItem& nfe = copy.infCTeNorm.infDoc.infNFe.ItemAt(0);
    nfe.infUnidTransp.ItemAt(0).infUnidCarga.ItemAt(0).lacUnidCarga.ItemAt(0).nLacre = "L2";
    nfe.infUnidTransp.AddItem();
    copy.infCTeNorm.docAnt.emiDocAnt.ItemAt(0).idDocAnt.ItemAt(0).idDocAntEle.ItemAt(0).chave = "X";
    copy.infCTeNorm.rodo.veic.ItemAt(0).Prop.xNome = "OUTRO";
    copy.infCTeNorm.aquav.detCont.ItemAt(0).infDoc.infNFe.Clear();
    copy.autXML.ItemAt(0).CNPJCPF = "";

    EXPECT_EQ(source.Compl.fluxo.pass.ItemAt(0).xPass, "SP");
    EXPECT_EQ(source.Compl.ObsCont.Count(), 1);
    EXPECT_EQ(source.vPrest.Comp.Count(), 1);
    const TInfNFeCollectionItem& sourceNFe = source.infCTeNorm.infDoc.infNFe.ItemAt(0);
    EXPECT_EQ(sourceNFe.infUnidTransp.Count(), 1);
    EXPECT_EQ(sourceNFe.infUnidTransp.ItemAt(0).infUnidCarga.ItemAt(0).lacUnidCarga.ItemAt(0).nLacre, "L1");
    EXPECT_EQ(source.infCTeNorm.docAnt.emiDocAnt.ItemAt(0).idDocAnt.ItemAt(0).idDocAntEle.ItemAt(0).chave, "K");
    EXPECT_EQ(source.infCTeNorm.rodo.veic.ItemAt(0).Prop.xNome, "DONO");
    EXPECT_EQ(source.infCTeNorm.aquav.detCont.ItemAt(0).infDoc.infNFe.Count(), 1);
    EXPECT_EQ(source.autXML.ItemAt(0).CNPJCPF, "12345678000195");
}

// Assign on a single group also gives the copy lists of its own.
TEST(CTeModelTest, AssignOfOneGroupCopiesItsListsDeeply) {
    TCompl source;
    source.ObsFisco.AddItem().xTexto = "A";
    TCompl copy;
    copy.Assign(source);
    copy.ObsFisco.ItemAt(0).xTexto = "B";
    EXPECT_EQ(source.ObsFisco.ItemAt(0).xTexto, "A");
}

TEST(CTeSignatureTest, SkeletonReferencesTheCTeAndFiltersItsValues) {
    TSignature signature;
    // URI holds only the key. The writer puts "#CTe" in front of it in the Reference element.
    signature.URI = "35190602427026001207570040000522031000522035";
    // WriteSignatureXml returns true for this short input and leaves its text in
    // Gerador().ArquivoFormatoXML.
    EXPECT_TRUE(signature.WriteSignatureXml());
    const std::string& xml = signature.Gerador().ArquivoFormatoXML;
    EXPECT_NE(xml.find("<Reference URI=\"#CTe35190602427026001207570040000522031000522035\">"),
              std::string::npos);
    // No digest is set, so the element is written empty rather than left out.
    EXPECT_NE(xml.find("<DigestValue></DigestValue>"), std::string::npos);

    // The empty skeleton is the one every document kind writes (the NF-e
    // record writes it unfiltered).
    framework::TGerador plain;
    // Written through the shared framework function with the same reference and no values, the
    // skeleton must match the record's output exactly.
    framework::WriteSignatureSkeleton(plain, {"#CTe" + signature.URI, "", "", ""}, false);
    EXPECT_EQ(xml, plain.ArquivoFormatoXML);

    // A line break inside a value goes through the text filter here, where
    // the unfiltered skeleton keeps it.
    TSignature withBreak;
    // A certificate value holding a line break.
    withBreak.X509Certificate = "MIIB\nCERT";
    withBreak.WriteSignatureXml();
    framework::TGerador unfiltered;
    framework::WriteSignatureSkeleton(unfiltered, {"#CTe", "", "", "MIIB\nCERT"}, false);
    // The record's output no longer contains the value with its break, while the framework call
    // keeps it as given.
    EXPECT_EQ(withBreak.Gerador().ArquivoFormatoXML.find("MIIB\nCERT"), std::string::npos);
    EXPECT_NE(unfiltered.ArquivoFormatoXML.find("MIIB\nCERT"), std::string::npos);

    // A certificate beyond 999 characters is written whole and fails.
    TSignature longOne;
    // 1000 characters, one past the 999 the writer accepts.
    longOne.X509Certificate = std::string(1000, 'A');
    // The write reports failure, yet the text still carries the whole value.
    EXPECT_FALSE(longOne.WriteSignatureXml());
    EXPECT_NE(longOne.Gerador().ArquivoFormatoXML.find(std::string(1000, 'A')), std::string::npos);
}

TEST(CTeProcCTeTest, BuildsTheProcessedDocumentWithTheProtocolId) {
    TProcCTe proc;
    // In the output, the input's XML declaration is dropped. The retConsSitCTe wrapper goes too,
    // and only protCTe is kept. infProt gains Id from proc.Id, and cteProc takes versao from
    // Versao along with the fixed CT-e namespace.
    proc.XML_CTe = "<?xml version=\"1.0\"?><CTe xmlns=\"x\"><infCte Id=\"CTe1\"/></CTe>";
    proc.XML_prot = "<retConsSitCTe><protCTe versao=\"4.00\"><infProt><nProt>1</nProt></infProt></protCTe></retConsSitCTe>";
    proc.Versao = "4.00";
    proc.Id = "CTe135";
    EXPECT_TRUE(proc.BuildProcessedXml());
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML,
              "<cteProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">"
              "<CTe xmlns=\"x\"><infCte Id=\"CTe1\"/></CTe>"
              "<protCTe versao=\"4.00\"><infProt Id=\"CTe135\"><nProt>1</nProt></infProt></protCTe>"
              "</cteProc>");

    TProcCTe missing;
    // With no texts set, the build has to read PathCTe. That file does not exist, so the build
    // fails and the last alert names PathCTe.
    missing.PathCTe = "/nonexistent/cte.xml";
    EXPECT_FALSE(missing.BuildProcessedXml());
    ASSERT_FALSE(missing.Gerador().ListaDeAlertas.empty());
    EXPECT_NE(missing.Gerador().ListaDeAlertas.back().find("PathCTe"), std::string::npos);

    // Assign copies the texts and Id. The copy's writer stays empty because the output is not part
    // of the copy.
    TProcCTe copy;
    copy.Assign(proc);
    EXPECT_EQ(copy.XML_prot, proc.XML_prot);
    EXPECT_EQ(copy.Id, "CTe135");
    EXPECT_TRUE(copy.Gerador().ArquivoFormatoXML.empty());  // each record keeps its own writer
}

}  // namespace
}  // namespace cte
