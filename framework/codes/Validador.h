#pragma once
// TOrqaValidador: validates one text of one kind of Brazilian document number
// and reports a Portuguese message. The rules themselves are in
// CheckDigits.h and StateRegistration.h; this component adds the settings
// (characters ignored, left-fill, empty allowed, raise on failure) and the
// message event. The free functions at the end serve the rest of the
// framework and never raise.
#include <functional>
#include <string>
#include <string_view>

#include "framework/codes/CheckDigits.h"

namespace framework {

enum class TOrqaValTipoDocto {
    docCPF, docCNPJ, docUF, docInscEst, docNumCheque, docPIS, docCEP, docCartaoCredito,
    docSuframa, docGTIN, docRenavam, docEmail, docCNH
};

// Fired with the message of a failed validation.
using TOrqaValidadorMsg = std::function<void(const std::string& mensagem)>;

class TOrqaValidador {
public:
    TOrqaValTipoDocto TipoDocto = TOrqaValTipoDocto::docCPF;
    std::string Complemento;              // the UF of docInscEst and docCEP
    bool ExibeDigitoCorreto = false;      // check-digit messages end with the computed digits
    std::string IgnorarChar = "./-";      // characters dropped before validation
    bool AjustarTamanho = false;          // left-fill with "0" to the kind's length first
    bool PermiteVazio = false;            // an empty document is valid
    bool RaiseExcept = false;             // a failed validation raises rtl::Exception
    TOrqaValidadorMsg OnMsgErro;

    const std::string& Documento() const { return documento_; }
    // A new text: the message becomes "Função Validar não foi chamada" and
    // the computed digits are cleared.
    void SetDocumento(std::string_view text);
    void SetComplemento(std::string_view text) { Complemento = std::string(text); }

    bool Validar();
    // For docEmail the trimmed text; otherwise the text without the ignored
    // characters, upper-cased and trimmed.
    std::string Normalize(std::string_view text) const;

    const std::string& ErrorMessage() const { return errorMessage_; }
    const std::string& ComputedDigits() const { return computedDigits_; }
    const std::string& NormalizedDocument() const { return normalizedDocument_; }

private:
    TDocumentCheckResult RunRule();

    std::string documento_;
    std::string errorMessage_;
    std::string computedDigits_;
    std::string normalizedDocument_;
};

// The name a kind's messages use ("CPF", "Inscrição Estadual", ...).
std::string DocumentKindName(TOrqaValTipoDocto kind);

// "" when the text is a valid number of the kind, else the message.
std::string ValidateDocumentText(TOrqaValTipoDocto kind, std::string_view text,
                                 std::string_view complement = {});
// "" when the registration is valid for the UF, else the message.
std::string ValidateStateRegistration(std::string_view registration, std::string_view uf);

}  // namespace framework
