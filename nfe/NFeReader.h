#pragma once
// TNFeR: fills one NF-e / NFC-e model from the text of one document, bare
// (NFe) or processed (nfeProc with protNFe), by substring search through
// TLeitor. The protocol is the one that names the document's key
// (framework/documents/DocumentProtocols.h), wherever it stands in the text. It never
// validates: what the document does not have reads as empty, 0 or the first
// value of the field's code table, and a group that the document does not
// have leaves its part of the model as it was.
//
// Use: TNFeR reader(nfe); reader.Leitor().SetArquivo(text); reader.ReadXml();
// The text is the document in Windows-1252 with its character entities
// already decoded.
//
// Failures (the model keeps what was read up to the failure):
//   rtl::Exception "Não encontrei o atributo: Id" / "... versao" for an
//     infNFe without an Id holding a digit or without a numeric versao;
//   rtl::EConvertError for a present date, time or date-time field out of
//     its layout and for an item whose nItem is not a whole number;
//   rtl::EVariantTypeCastError for a retTransp without a whole-number cMunFG
//     and a forDia without a whole-number dia attribute.
#include <string>
#include <string_view>

#include "framework/documents/DocumentProtocols.h"
#include "framework/xml/Leitor.h"
#include "nfe/NFeModel.h"

namespace framework {
class TGroupReader;
}

namespace nfe {

using TNFeGroupReader = framework::TGroupReader;

class TNFeR {
public:
    // The model is not owned; it is expected to be fresh (the reader clears
    // the collections it fills but does not reset the other fields).
    explicit TNFeR(TNFe& nfe) : nfe_(nfe) {}
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    framework::TLeitor& Leitor() { return leitor_; }
    TNFe& NFe() { return nfe_; }

    // Reads Leitor().Arquivo() into the model. Returns true; every failure
    // is an exception (see above).
    bool ReadXml();

    static constexpr framework::ProtocolTags kProtocolTags{"protNFe", "chNFe", "NFe"};
    // The protocols of the file whose document Leitor() reads a part of
    // (framework/documents/DocumentProtocols.h: read once for all the file's
    // documents), for the reads that follow; null, as at first: those of
    // Leitor()'s own text.
    void SetFileProtocols(const framework::TDocumentProtocols* protocols) { fileProtocols_ = protocols; }

private:
    // Frame and document groups.
    void ReadIde(TNFeGroupReader& r, bool& ideWithoutIndPag);
    void ReadNFref(TNFeGroupReader& r);
    void ReadParties(TNFeGroupReader& r);
    void ReadTotal(TNFeGroupReader& r);
    void ReadTransp(TNFeGroupReader& r);
    void ReadCobr(TNFeGroupReader& r);
    void ReadPag(TNFeGroupReader& r, bool ideWithoutIndPag);
    void ReadInfAdic(TNFeGroupReader& r);
    void ReadExportaCompraCana(TNFeGroupReader& r);
    void ReadClosingGroups(TNFeGroupReader& r);

    // Items (NFeReaderItems.cpp).
    void ReadItems(TNFeGroupReader& r, char quote);
    void ReadItem(TNFeGroupReader& r, TDetCollectionItem& item);
    void ReadProd(TNFeGroupReader& r, TProd& prod);
    void ReadProdGroups(TNFeGroupReader& r, TProd& prod);
    void ReadComb(TNFeGroupReader& r, TComb& comb);
    void ReadImposto(TNFeGroupReader& r, TDetCollectionItem& item);
    void ReadIcms(TNFeGroupReader& r, TICMS& icms);
    void ReadIpi(TNFeGroupReader& r, TIPI& ipi);
    void ReadPisCofins(TNFeGroupReader& r, TImposto& imposto);
    void ReadIssqn(TNFeGroupReader& r, TISSQN& issqn);
    // The CST read, told apart for the partition (UFST present: cstPart10,
    // cstPart90) and the ST-repass group (any retained or destination ST
    // value above 0: cstRep41); otherwise unchanged.
    static TzorCSTIcms AdjustIcmsCst(TzorCSTIcms cst, const TICMS& icms);

    bool IsLayout3OrLater() const;

    TNFe& nfe_;
    framework::TLeitor leitor_;
    const framework::TDocumentProtocols* fileProtocols_ = nullptr;
};

}  // namespace nfe
