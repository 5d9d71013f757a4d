#pragma once
// The elements of an address group (issuer's, recipient's, a party's) as the
// writers write them: one table of rows in element order, each naming the
// part of the address it takes. The checks are the same for every address:
// the municipality code and the state abbreviation get "Conteúdo inválido"
// when the code checks reject them; the street number may be zero-filled;
// the telephone is reduced to its digits.
#include <span>
#include <string>

#include "framework/xml/Gerador.h"
#include "framework/xml/WriterField.h"

namespace framework {

enum class TAddressPart { xLgr, nro, xCpl, xBairro, cMun, xMun, CEP, UF, cPais, xPais, fone };

struct TAddressValues {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF;
    int cPais = 0;
    std::string xPais;
    std::string fone;
};

struct TAddressRow {
    TAddressPart part;
    TWriterField field;
};

// Writes the rows' elements in their order (the group tags are the caller's).
// adjustNumber: PadStreetNumber's zero fill of one- and two-digit numbers.
void WriteAddressElements(TGerador& gerador, std::span<const TAddressRow> rows,
                          const TAddressValues& address, bool adjustNumber);

}  // namespace framework
