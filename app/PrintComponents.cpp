/*
 * Three factories, each making a print component on the heap, giving it a fixed set of options and
 * then passing it the address of the document component it prints from; the caller owns the
 * result. The document component is passed by reference and its address is handed over, so it
 * should outlive the print component returned. The DANFE and the NFC-e receipt share most options
 * and differ in paper type, margins, decimal places and a few extras.
 */
#include "app/PrintComponents.h"

#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "nfe_print/DANFeRL.h"

namespace app {

std::unique_ptr<nfe_print::TOrqaNFeDANFeRL> CreateDanfe(nfe::TOrqaNFe& documents)
{
    auto danfe = std::make_unique<nfe_print::TOrqaNFeDANFeRL>();
    danfe->Sistema = "Brevant Quillo";
    danfe->MostrarPreview = true;
    danfe->MostrarStatus = true;
    danfe->SetTipoDANFE(framework::TzorTipoImpressao::tiRetrato);
    danfe->NumCopias = 1;
    danfe->ImprimeNomeFantasia = false;
    danfe->ImprimirDescPorc = false;
    danfe->ImprimirTotalLiquido = true;
    // The chained assignment gives all four margins the same 0.7; the receipt and the DACTE below
    // set theirs one by one: 0.8 top and bottom, 0.6 left, 0.51 right.
    danfe->MargemInferior = danfe->MargemSuperior = danfe->MargemEsquerda = danfe->MargemDireita = 0.7;
    danfe->CasasDecimais().Formato = nfe_print::TDetFormato::tdetInteger;
    danfe->CasasDecimais().Set_qCom(4);
    danfe->CasasDecimais().Set_vUnCom(4);
    danfe->CasasDecimais()._Mask_qCom = "###,###,###,##0.00";
    danfe->CasasDecimais()._Mask_vUnCom = "###,###,###,##0.00";
    danfe->ExibirResumoCanhoto = true;
    danfe->FormularioContinuo = false;
    danfe->TamanhoFonte_DemaisCampos = 10;
    danfe->ProdutosPorPagina = 0;
    danfe->ImprimirDetalhamentoEspecifico = true;
    danfe->NFeCancelada = false;
    danfe->ImprimirItens = true;
    danfe->ViaConsumidor = true;
    danfe->TamanhoLogoHeight = danfe->TamanhoLogoWidth = 0;
    danfe->RecuoEndereco = danfe->RecuoEmpresa = danfe->TamanhoFonteEndereco = danfe->RecuoLogo = 0;
    danfe->LogoemCima = false;
    danfe->TributosSeparadamente = false;
    danfe->LarguraCodProd = 54;
    danfe->SetExibirEAN(false);
    danfe->QuebraLinhaEmDetalhamentoEspecifico = true;
    danfe->ExibeCampoFatura = false;
    // Passed last, after every option is set; only a pointer goes in, so `documents` must stay
    // alive as long as the returned DANFE.
    danfe->SetOrqaNFe(&documents);
    return danfe;
}

std::unique_ptr<nfe_print::TOrqaNFeDANFCeFortes> CreateDANFCeFortes(nfe::TOrqaNFe& documents)
{
    auto receipt = std::make_unique<nfe_print::TOrqaNFeDANFCeFortes>();
    receipt->Sistema = "Brevant Quillo";
    receipt->MostrarPreview = true;
    receipt->MostrarStatus = true;
    // The same component family as the DANFE, told apart by this type: the NFC-e on A4 paper
    // instead of the portrait DANFE.
    receipt->SetTipoDANFE(framework::TzorTipoImpressao::tiNFCeA4);
    receipt->NumCopias = 1;
    receipt->Site = "www.brevantquillo.com.br";  // the maker's address the window shows
    receipt->ImprimeNomeFantasia = false;
    receipt->ImprimirDescPorc = false;
    receipt->ImprimirTotalLiquido = true;
    receipt->MargemInferior = 0.8;
    receipt->MargemSuperior = 0.8;
    receipt->MargemEsquerda = 0.6;
    receipt->MargemDireita = 0.51;
    receipt->CasasDecimais().Formato = nfe_print::TDetFormato::tdetInteger;
    // Two places for quantity and unit price here, where the DANFE sets four.
    receipt->CasasDecimais().Set_qCom(2);
    receipt->CasasDecimais().Set_vUnCom(2);
    receipt->CasasDecimais()._Mask_qCom = "###,###,###,##0.00";
    receipt->CasasDecimais()._Mask_vUnCom = "###,###,###,##0.00";
    // Unlike the DANFE, no stub summary; the code-column width, EAN and fatura settings are left
    // as the component has them.
    receipt->ExibirResumoCanhoto = false;
    receipt->FormularioContinuo = false;
    receipt->TamanhoFonte_DemaisCampos = 10;
    receipt->ProdutosPorPagina = 0;
    receipt->ImprimirDetalhamentoEspecifico = true;
    receipt->NFeCancelada = false;
    receipt->ImprimirItens = true;
    receipt->ViaConsumidor = true;
    receipt->TamanhoLogoHeight = receipt->TamanhoLogoWidth = 0;
    receipt->RecuoEndereco = receipt->RecuoEmpresa = receipt->TamanhoFonteEndereco = receipt->RecuoLogo = 0;
    receipt->LogoemCima = false;
    receipt->TributosSeparadamente = false;
    receipt->SetOrqaNFe(&documents);
    return receipt;
}

std::unique_ptr<cte_print::TOrqaCTeDACTeRL> CreateDacte(cte::TOrqaCTe& documents)
{
    auto dacte = std::make_unique<cte_print::TOrqaCTeDACTeRL>();
    dacte->ImprimirHoraSaida = false;
    dacte->MostrarPreview = true;
    dacte->MostrarStatus = true;
    // The paper size is not part of this type: it is set on its own in the next line.
    dacte->SetTipoDACTE(framework::TzorTipoImpressao::tiSemGeracao);
    dacte->TamanhoPapel = framework::TzorTamanhoPapel::tpA4;
    dacte->NumCopias = 1;
    dacte->MargemInferior = 0.8;
    dacte->MargemSuperior = 0.8;
    dacte->MargemEsquerda = 0.6;
    dacte->MargemDireita = 0.51;
    dacte->CTeCancelada = false;
    dacte->ExibirResumoCanhoto = false;
    dacte->EPECEnviado = false;
    dacte->ImprimirDescPorc = false;
    // Of the three components, only the DACTE sets PrintDialog.
    dacte->PrintDialog = true;
    dacte->SetOrqaCTe(&documents);
    return dacte;
}

}  // namespace app
