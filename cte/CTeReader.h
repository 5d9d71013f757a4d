#pragma once
// TCTeR: fills one CT-e / CT-e OS model from the text of one document, bare
// (CTe, CTeOS) or processed (cteProc with protCTe), by substring search
// through TLeitor, group by group (framework/xml/GroupReader.h: a group is only
// ever sought inside its own parent). The protocol is the one that names
// the document's key (framework/documents/DocumentProtocols.h), wherever it stands in
// the text. It never validates: what the document does not have reads as
// empty, 0 or the first value of the field's code table, and a group that
// the document does not have leaves its part of the model as it was.
// Repeated groups are appended to the model's lists, so the model is
// expected to be fresh.
//
// Layout versions: the rules of layout 3.00 hold for 3.00 and every later
// layout (4.00 is read as 3.00 is); the rules of the layouts before 3.00 and
// before 2.00 hold below those numbers. Numbers, dates and times are read as
// the XML writes them ("." decimals, yyyy-mm-dd, hh:mm:ss), whatever the
// machine's locale.
//
// Use: TCTeR reader(cte); reader.Leitor().SetArquivo(text); reader.ReadXml();
// The text is the document in Windows-1252 with its character entities
// already decoded.
//
// Failures (the model keeps what was read up to the failure):
//   rtl::Exception "Não encontrei o atributo: Id" / "... versao" for an
//     infCte without an Id holding a digit or without a numeric versao;
//   rtl::EVariantTypeCastError for an ide without a whole-number cCT, CFOP or
//     mod, and an infQ without a whole-number cUnid;
//   rtl::EConvertError for a present date, time or date-time field out of
//     its layout.
#include "cte/CTeModel.h"
#include "framework/documents/DocumentProtocols.h"
#include "framework/xml/Leitor.h"

namespace framework {
class TGroupReader;
}

namespace cte {

class TCTeR {
public:
    explicit TCTeR(TCTe& cte) : cte_(cte) {}
    TCTeR(const TCTeR&) = delete;
    TCTeR& operator=(const TCTeR&) = delete;

    framework::TLeitor& Leitor() { return leitor_; }
    TCTe& CTe() { return cte_; }

    // Reads Leitor().Arquivo() into the model. Returns true; every failure
    // is an exception (see above).
    bool ReadXml();

    static constexpr framework::ProtocolTags kProtocolTags{"protCTe", "chCTe", "CTe"};
    // The protocols of the file whose document Leitor() reads a part of
    // (framework/documents/DocumentProtocols.h: read once for all the file's
    // documents), for the reads that follow; null, as at first: those of
    // Leitor()'s own text.
    void SetFileProtocols(const framework::TDocumentProtocols* protocols) { fileProtocols_ = protocols; }

private:
    using Reader = framework::TGroupReader;

    // Frame, identification, complement, parties, values, taxes and the
    // closing groups (CTeReader.cpp).
    void ReadIde(Reader& r);
    void ReadCompl(Reader& r);
    void ReadParties(Reader& r);
    void ReadValuesAndTaxes(Reader& r);
    void ReadIcms(Reader& r);
    void ReadClosingGroups(Reader& r);

    // infCTeNorm (CTeReaderNorm.cpp).
    void ReadInfCTeNorm(Reader& r);
    void ReadDocuments(Reader& r, int level, bool withUnits);
    void ReadDocAnt(Reader& r);
    void ReadModals(Reader& r);
    void ReadRodo(Reader& r);
    void ReadAquav(Reader& r);
    void ReadFerrov(Reader& r);
    void ReadInfCteSub(Reader& r);

    // Version rules: "3.00" holds for 3.00 and later.
    bool Layout3OrLater() const { return IsLayout3OrLater(cte_.infCTe.versao); }
    bool Before3() const { return !Layout3OrLater(); }
    bool Before2() const { return cte_.infCTe.versao < 2.0; }

    TCTe& cte_;
    framework::TLeitor leitor_;
    const framework::TDocumentProtocols* fileProtocols_ = nullptr;
};

}  // namespace cte
