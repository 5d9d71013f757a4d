#pragma once
// A road CT-e filled in code, and the texts of its prepared DACTE pages.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cte/CTeModel.h"
#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "cte_print/DACTeReportForm.h"
#include "cte_print/DACTeRLRetrato.h"
#include "report/QtText.h"
#include "rtl/DateTime.h"
#include "tests/report/PdfTools.h"
#include "tests/support/PaperForms.h"
#include "tests/support/TestSupport.h"

namespace dactetest {

inline std::unique_ptr<cte::TCTe> RoadCTe()
{
    auto c = std::make_unique<cte::TCTe>();
    c->infCTe.Id = "CTe43120178408960000182570010000000041000000047";
    c->infCTe.versao = 4;
    c->ide.modelo = 57;
    c->ide.serie = 1;
    c->ide.nCT = 4;
    c->ide.CFOP = 5353;
    c->ide.natOp = "PRESTACAO DE SERVICO";
    c->ide.dhEmi = rtl::EncodeDate(2024, 3, 27) + rtl::EncodeTime(10, 20, 30, 0);
    c->ide.modal = framework::TzorteModal::mdRodoviario;
    c->ide.toma03.Toma = cte::TzorteTomador::tmRemetente;
    c->ide.xMunIni = "PORTO ALEGRE";
    c->ide.UFIni = "RS";
    c->ide.cMunIni = 4314902;
    c->ide.xMunFim = "CANOAS";
    c->ide.UFFim = "RS";
    c->ide.cMunFim = 4304606;
    c->Emit.CNPJ = "78408960000182";
    c->Emit.IE = "0960000001";
    c->Emit.xNome = "TRANSPORTES EXEMPLO LTDA";
    c->Emit.enderEmit.xLgr = "RUA DAS FLORES";
    c->Emit.enderEmit.nro = "100";
    c->Emit.enderEmit.xMun = "PORTO ALEGRE";
    c->Emit.enderEmit.UF = "RS";
    c->rem.CNPJCPF = "11111111000191";
    c->rem.xNome = "REMETENTE EXEMPLO SA";
    c->dest.CNPJCPF = "12345678909";
    c->dest.xNome = "DESTINATARIO EXEMPLO";
    c->vPrest.vTPrest = rtl::Currency::FromDouble(1234.5);
    c->vPrest.vRec = rtl::Currency::FromDouble(1234.5);
    c->infCTeNorm.infCarga.proPred = "MOVEIS";
    c->infCTeNorm.infCarga.vCarga = rtl::Currency::FromDouble(10000);
    c->procCTe.cStat = 100;
    c->procCTe.nProt = "143120000000001";
    return c;
}

// Appends electronic invoices with distinct keys.
inline void AddInvoiceKeys(cte::TCTe& c, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string serial = std::to_string(100000000 + i);
        c.infCTeNorm.infDoc.infNFe.AddItem().chave = "4312017840896000018255001" + serial + "1" + serial;
    }
}

// The texts of every prepared page of a layout, as UTF-16.
inline std::vector<QStringList> PreparedPages(const cte::TCTe& c, const cte_print::TDACTeSettings& settings,
                                              cte_print::TDACTePage page)
{
    std::unique_ptr<cte_print::TfrmDACTeRL> form = page == cte_print::TDACTePage::A5
                                                       ? cte_print::TfrmDACTeRLRetratoA5::Create()
                                                       : cte_print::TfrmDACTeRLRetrato::Create();
    form->Setup(c, settings, page);
    const report::PageSet& pages = form->RLCTe.Prepare(report::OutputKind::Pdf);
    std::vector<QStringList> result;
    for (int i = 0; i < static_cast<int>(pages.pages.size()); ++i) {
        QStringList texts;
        for (const QString& t : pages.TextsOf(i))
            texts << t;
        result.push_back(texts);
    }
    return result;
}

// Tests of the DACTE's PDF on one paper: a DACTE component linked with a
// CT-e component, writing into a folder of its own.
class DactePdfTest : public ::testing::TestWithParam<framework::TzorTamanhoPapel> {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_TOOL("pdftotext");
        dacte_.SetOrqaCTe(&cte_);
        dacte_.MostrarStatus = false;
        dacte_.TamanhoPapel = GetParam();
        dacte_.SetPathPDF(dir_.Path());
    }

    // Loads the file and writes the PDF of its first CT-e; returns the PDF.
    QString Print(const std::string& file)
    {
        cte_.Documents().Clear();
        cte_.Documents().LoadDocumentsFromFile(file);
        dacte_.ImprimirPDF(&Document());
        return QString::fromStdString(dir_.Path() + vxtest::paper::CTePdfName(Document().infCTe.Id));
    }
    cte::TCTe& Document() { return cte_.Documents().ItemAt(0).Document(); }

    vxtest::TempDir dir_;
    cte::TOrqaCTe cte_;
    cte_print::TOrqaCTeDACTeRL dacte_;
};

inline QString Q(const std::string& cp1252) { return report::ToQString(cp1252); }

// True when a text of the page holds the piece.
inline bool Shows(const QStringList& page, const std::string& piece)
{
    for (const QString& text : page)
        if (text.contains(Q(piece)))
            return true;
    return false;
}

}  // namespace dactetest
