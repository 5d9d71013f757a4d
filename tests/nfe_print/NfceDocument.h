#pragma once
// A small NFC-e of our own in layout 4.00, with as many items as asked: the
// receipt's tests and benchmark print it.
#include <string>

namespace nfe_print_test {

struct TNfceSpec {
    int items = 5;
    std::string tpAmb = "2";
    std::string tpEmis = "1";
    std::string dhEmi = "2024-03-05T10:20:30-03:00";  // "" leaves the tag out
    std::string cep = "1310100";
    std::string xProd = "PRODUTO";  // each item: xProd + " " + its number
    std::string vDesc;               // per item, "" for none
    std::string vOutro;
    std::string vNF = "50.00";
    std::string vTotTrib = "3.21";
    std::string dest = "<dest><CPF>12345678909</CPF><xNome>MARIA DA SILVA</xNome></dest>";
    std::string pag = "<pag><detPag><tPag>01</tPag><vPag>60.00</vPag></detPag></pag>";
    std::string infCpl = "PEDIDO 77;VOLTE SEMPRE";
    std::string qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35240312345678000195650010000000421000000420|2|2|1|ABCDEF";
    std::string protocol;  // a protNFe group, or "" for a bare NFe
};
// The access key of every document NfceXml writes.
inline constexpr const char* kSpecKey = "35240312345678000195650010000000421000000420";

inline std::string NfceXml(const TNfceSpec& spec)
{
    std::string items;
    for (int i = 1; i <= spec.items; ++i) {
        const std::string n = std::to_string(i);
        items += "<det nItem=\"" + n + "\"><prod><cProd>C" + n + "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + spec.xProd +
                 " " + n + "</xProd><NCM>21050010</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
                 "<vUnCom>10.0000000000</vUnCom><vProd>10.00</vProd><uTrib>UN</uTrib><qTrib>1.0000</qTrib>"
                 "<vUnTrib>10.00</vUnTrib>" +
                 (spec.vDesc.empty() ? "" : "<vDesc>" + spec.vDesc + "</vDesc>") +
                 (spec.vOutro.empty() ? "" : "<vOutro>" + spec.vOutro + "</vOutro>") +
                 "<indTot>1</indTot></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN>"
                 "</ICMSSN102></ICMS></imposto></det>";
    }
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe") +
           kSpecKey + "\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>00000042</cNF><natOp>VENDA</natOp><mod>65</mod>"
           "<serie>1</serie><nNF>42</nNF>" +
           (spec.dhEmi.empty() ? "" : "<dhEmi>" + spec.dhEmi + "</dhEmi>") +
           "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>" + spec.tpEmis +
           "</tpEmis><cDV>0</cDV><tpAmb>" + spec.tpAmb +
           "</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
           "<verProc>1.0</verProc></ide><emit><CNPJ>12345678000195</CNPJ><xNome>PADARIA PAULISTA LTDA</xNome>"
           "<xFant>PADARIA PAULISTA</xFant><enderEmit><xLgr>AV PAULISTA</xLgr><nro>1000</nro>"
           "<xBairro>BELA VISTA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>" +
           spec.cep + "</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit>"
           "<IE>111111111111</IE><CRT>1</CRT></emit>" +
           spec.dest + items +
           "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
           "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>" +
           spec.vNF + "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII>"
           "<vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
           "<vOutro>0.00</vOutro><vNF>" +
           spec.vNF + "</vNF><vTotTrib>" + spec.vTotTrib + "</vTotTrib></ICMSTot></total>"
           "<transp><modFrete>9</modFrete></transp>" +
           spec.pag + "<infAdic><infCpl>" + spec.infCpl + "</infCpl></infAdic></infNFe>" +
           (spec.qrCode.empty() ? "" : "<infNFeSupl><qrCode><![CDATA[" + spec.qrCode + "]]></qrCode></infNFeSupl>") +
           "</NFe>" + spec.protocol + "</nfeProc>";
}

}  // namespace nfe_print_test
